// StorySnapshot: what a save stores of the story on stage, for the screens that save (the save
// page, the quick save key) without knowing the story player; the application layer
// (game/app/StorySnapshot.cpp) finds the story player and asks it.
#pragma once

#include <optional>

#include "game/state/SaveSlots.h"

// The stored progress with the story player's background and line on screen, saved now; nothing
// when no story player is on stage.
std::optional<SaveRecord> storySnapshot();
