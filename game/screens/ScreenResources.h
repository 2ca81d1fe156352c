// Sprite sheet and font names shared by the caution, title and end-of-chapter screens.
#pragma once

#include "game/base/SpriteOrEmpty.h"

inline constexpr const char* kTopSheet = "novel_top_0001.plist";
inline constexpr const char* kMenuFont = "fonts/NotoSerifJP-Black.otf";
