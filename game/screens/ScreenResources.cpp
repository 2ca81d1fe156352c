// Picture maker for frames that may be missing from the content pack.
#include "game/screens/ScreenResources.h"

#include "engine/render/sprite.h"

engine::Sprite* spriteOrEmpty(const std::string& frame) {
    if (auto* sprite = engine::Sprite::create(frame)) return sprite;
    return engine::Sprite::create();
}
