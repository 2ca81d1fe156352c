// Mouse-wheel scrolling: a turn of the wheel scrolls the topmost scroll area under the pointer
// along its axis, a fixed distance per notch, clamped to its ends. Areas that are hidden, off
// stage or clipped away at the point are passed over.
#pragma once

#include "engine/core/geometry.h"

namespace engine {

class Node;

// Design units scrolled per notch of the wheel.
inline constexpr float kWheelNotchDistance = 120;

// Scrolls the topmost area under `design` in the tree of `root` by `notches` (> 0 towards the
// start); true when an area took the turn.
bool scrollWheelAt(Node* root, Vec2 design, float notches);

// Makes the stage hand its wheel input to scrollWheelAt on the running scene.
void installWheelScrolling();

}  // namespace engine
