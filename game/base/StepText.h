// What the story player reads from a step's text: the numbers it carries (StepNumbers) and the
// texts shown with the player's name (PlayerName).
#pragma once

#include "game/base/PlayerName.h"
#include "game/storydata/StepNumbers.h"
