// The hero's name in story texts: every text writes the hero as the placeholder, and every
// screen shows the name the player chose in its place.
#pragma once

#include <string>

// Every story text writes the hero as this; the player's chosen name is shown in its place.
inline constexpr const char* kHeroPlaceholder = "ヒカル";

// The text with every placeholder replaced by the player's name.
std::string withPlayerName(const std::string& text);
// The same with the name already read, for screens that put it into many texts at once.
std::string withPlayerName(const std::string& text, const std::string& playerName);
// A speaker's name as shown: the player's name when it is exactly the placeholder.
std::string speakerName(const std::string& csvName);
