// The phone's screen rectangle inside the phone body: the area of the common background picture
// "bg_common.png" when it is centred in the visible rectangle. Screens and panels lay themselves
// out relative to it.
#pragma once

#include "engine/core/geometry.h"
#include "engine/render/sprite.h"

// A picture of the phone's screen frame, centred in the visible rectangle (empty, size 0, when
// the frame is not loaded). Autoreleased; never null.
engine::Sprite* makePhoneScreenPicture();

// The rectangle the picture covers: its position minus half its content size, and its size.
engine::Rect phoneScreenRectOf(const engine::Sprite& picture);
