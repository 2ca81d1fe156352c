// The hero's name placeholder of the scripts and the texts shown with the player's name; the
// numbers a step carries in its text are read by StepNumbers.
#pragma once

#include <string>
#include <string_view>

#include "game/storydata/StepNumbers.h"

// Every story text writes the hero as this; the player's chosen name is shown in its place.
inline constexpr const char* kHeroPlaceholder = "ヒカル";

// The text with every placeholder replaced by the player's name.
std::string withPlayerName(const std::string& text);
// A speaker's name as shown: the player's name when it is exactly the placeholder.
std::string speakerName(const std::string& csvName);
