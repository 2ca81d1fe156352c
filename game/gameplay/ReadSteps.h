// ReadSteps: which steps of which scene the player has seen, kept in the store across runs and
// across a new story (a reset leaves it). One entry a scene, "read_steps_<scene>": the seen steps
// as a bit field written in hexadecimal, four steps a digit (step 1 is the lowest bit of the
// first digit), so a 2,000-step scene takes 500 characters.
#pragma once

#include <string>

namespace read_steps {

inline constexpr const char* kKeyPrefix = "read_steps_";

bool isRead(const std::string& scene, int step);
// Records the step as seen; writes only when it was not (steps below 1 are ignored).
void markRead(const std::string& scene, int step);

}  // namespace read_steps
