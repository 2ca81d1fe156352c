// The desktop's safe area: the view less the phone frame's top strip, in view pixels.
#include "host/phone_safe_area.h"

#include "engine/core/stage.h"

void reportPhoneSafeArea() {
    engine::Stage& stage = engine::Stage::instance();
    const engine::Size view = stage.viewSize();
    const engine::Size design = stage.designSize();
    if (view.height <= 0 || design.height <= 0) return;
    const float top = kPhoneStatusStripHeight * view.height / design.height;
    stage.setSafeArea({0, top, view.width, view.height - top});
}
