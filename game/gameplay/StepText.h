// Reading the values a step carries in its text, and the hero's name placeholder of the scripts.
#pragma once

#include <string>
#include <string_view>

// Every story text writes the hero as this; the player's chosen name is shown in its place.
inline constexpr const char* kHeroPlaceholder = "ヒカル";

// The number after the step text's first five bytes ("line_12" gives 12): the message id of a
// chat step. A text of five bytes or fewer, or no number there, gives 0.
int numberAfterWord(std::string_view text);

// The text with every placeholder replaced by the player's name.
std::string withPlayerName(const std::string& text);
// A speaker's name as shown: the player's name when it is exactly the placeholder.
std::string speakerName(const std::string& csvName);
