// The hero's name in story texts: every text writes the hero as the placeholder, and the screens
// show the name the player chose in its place.
#pragma once

#include <string>

// Every story text writes the hero as this; the player's chosen name is shown in its place.
inline constexpr const char* kHeroPlaceholder = "ヒカル";

// The text with every placeholder replaced by the player's name.
std::string withPlayerName(const std::string& text);
// A speaker's name as shown: the player's name when it is exactly the placeholder.
std::string speakerName(const std::string& csvName);
