// The scene the host runs first. A default shows an empty scene; a scene factory defined in
// another source of the program (the demo scene, later the game's root scene) replaces it.
#pragma once

#include "engine/core/node.h"

engine::Node* makeStartScene();
