// A picture of a frame, or an empty picture when the frame is missing.
#include "game/base/SpriteOrEmpty.h"

#include "engine/render/sprite.h"

engine::Sprite* spriteOrEmpty(const std::string& frame) {
    if (auto* sprite = engine::Sprite::create(frame)) return sprite;
    return engine::Sprite::create();
}
