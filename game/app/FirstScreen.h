// The first screen of the game, put on the root scene once the phone frame is drawn: the caution
// notice, or on the desktop's request (hollowbright --scene) the story player at a given scene and
// step, so an author sees a step without playing up to it.
#pragma once

#include <string>

#include "engine/core/node.h"

// Makes the first screen the story player at `scene`: step 0 begins the scene as a chapter start
// does (its title card, then row 1), a later step shows that row at once. The scene and step are
// stored when the screen is made, as a screen that starts a chapter stores them.
void openStoryFirst(const std::string& scene, int step);

// Creates the first screen, autoreleased; null when there is none or its set-up fails, in which
// case nothing is added.
engine::Node* createFirstScreen();
// The z-order the first screen takes on the root scene (the story player keeps its own).
int firstScreenZOrder();
