// The desktop host's start of the game: the module's entry path (a new application object), then
// launch finished over the content root. The host installs its desktop host bridge and the
// stage (harness or window) first, and may run the returned scene again (that is a no-op).
#pragma once

#include <string>

#include "engine/core/node.h"

// Returns the root scene, already running. An empty content root keeps the resource root the
// host has set.
engine::Node* startDesktopGame(const std::string& contentRoot = {});
