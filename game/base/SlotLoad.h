// SlotLoad: loading a save slot from wherever the player is (game/app/SlotLoad.cpp). The full screen under `from` (the
// title, the story player, ...) runs its screen change; at the black midpoint the slot becomes
// the current progress and a new story player opens there, as a continue would.
#pragma once

namespace engine {
class Node;
}

// False, and nothing done, when the slot is empty, `from` stands on no full screen, or that
// screen is already changing.
bool loadSlot(int slot, engine::Node& from);
