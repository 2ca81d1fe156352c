// Reading the values a step carries in its text, and the hero's name placeholder of the scripts.
#pragma once

#include <string>
#include <string_view>

// Every story text writes the hero as this; the player's chosen name is shown in its place.
inline constexpr const char* kHeroPlaceholder = "ヒカル";

// The text after its first `count` characters (code points of its UTF-8); empty when it is not
// longer than that.
std::string_view afterCharacters(std::string_view text, size_t count);

// The number after the step text's first five characters ("line_12" gives 12): the message id of
// a chat step. A text of five characters or fewer, or no number there, gives 0.
int numberAfterWord(std::string_view text);

// The row range of a timeline step, "tuitter_1_4": the first number from the ninth character up
// to the next underscore, the last after that underscore. What is missing reads as 0.
struct TimelineRows {
    int first = 0;
    int last = 0;
};
TimelineRows timelineRowsOf(std::string_view text);

// The text with every placeholder replaced by the player's name.
std::string withPlayerName(const std::string& text);
// A speaker's name as shown: the player's name when it is exactly the placeholder.
std::string speakerName(const std::string& csvName);
