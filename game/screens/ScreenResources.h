// Sprite sheet and font names shared by the caution, title and end-of-chapter screens, and a
// picture maker that keeps a node (empty) when its sprite frame is missing.
#pragma once

#include <string>

namespace engine {
class Sprite;
}

inline constexpr const char* kTopSheet = "novel_top_0001.plist";
inline constexpr const char* kMenuFont = "fonts/NotoSerifJP-Black.otf";

// The frame's picture, or an empty sprite when no loaded sheet or file has that frame.
engine::Sprite* spriteOrEmpty(const std::string& frame);
