// The first screen of the game, put on the root scene at z-order 2 once the phone frame is drawn.
#pragma once

#include "engine/core/node.h"

// Creates the first screen (the caution screen), autoreleased; null when there is none or its
// set-up fails, in which case nothing is added.
engine::Node* createFirstScreen();
