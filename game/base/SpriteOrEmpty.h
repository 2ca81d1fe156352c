// A picture maker for frames that may be missing from the content pack: a missing frame leaves
// an empty picture in the tree (it draws nothing and has no size) instead of no node at all.
#pragma once

#include <string>

namespace engine {
class Sprite;
}

// The frame's picture, or an empty sprite when no loaded sheet or file has that frame.
engine::Sprite* spriteOrEmpty(const std::string& frame);
