// What the story player reads from a step's text lives in game/base, where the screens that show
// story text reach it too; this name stays for the story player's own code.
#pragma once

#include "game/base/StepText.h"
