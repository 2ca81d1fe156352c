// The scene the host runs first: the game's root scene over the content pack, or the engine's
// demo scene with --demo.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "host/host_options.h"

// The content root the game reads: --content, else the demo pack the build makes.
std::string contentRootFor(const HostOptions& options);

// Starts the game (or the demo scene) on the stage the host has set up and returns its scene.
engine::Node* makeStartScene(const HostOptions& options);
