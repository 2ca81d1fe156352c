// The phone's screen rectangle, measured from the common background picture.
#include "game/base/PhoneScreen.h"

#include "game/base/SpriteOrEmpty.h"
#include "game/base/VisibleRect.h"

namespace {
constexpr const char* kPhoneScreenFrame = "bg_common.png";
}

engine::Sprite* makePhoneScreenPicture() {
    engine::Sprite* picture = spriteOrEmpty(kPhoneScreenFrame);  // a missing frame leaves it empty
    picture->setPosition(VisibleRect::center());
    return picture;
}

engine::Rect phoneScreenRectOf(const engine::Sprite& picture) {
    const engine::Size size = picture.contentSize();
    const engine::Vec2 centre = picture.position();
    return {{centre.x - size.width / 2, centre.y - size.height / 2}, size};
}
