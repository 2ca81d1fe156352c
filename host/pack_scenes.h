// The scenes of a content pack as the host's options name them (--scene, --storyboard): how many
// steps a scene's script holds, and the list of the pack's scenes for the message about a
// misspelt one.
#pragma once

#include <string>

// The number of steps (rows after the header) of the scene's script under `contentRoot`, read as
// the game reads it; 0 when the id names no script or the script is missing or empty.
size_t sceneStepCount(const std::string& contentRoot, const std::string& scene);

// The ids of the scripts in the pack's data folder, sorted, joined with ", ".
std::string knownScenes(const std::string& contentRoot);
