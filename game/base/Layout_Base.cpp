// Layout_Base: measurement of the phone's screen, then the panel's layout.
#include "game/base/Layout_Base.h"

#include "engine/core/counted.h"
#include "game/base/PhoneScreen.h"

bool Layout_Base::init() {
    if (!engine::Panel::init()) return false;
    // The picture is only measured: held for the measurement, then let go.
    engine::Retained<engine::Sprite> picture = makePhoneScreenPicture();
    const engine::Rect screen = phoneScreenRectOf(*picture);
    screenOrigin = screen.origin;
    screenSize = screen.size;
    constructLayout();
    return true;
}
