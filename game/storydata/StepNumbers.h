// Reading the numbers a step carries in its text: the message id of a chat step ("line_12") and
// the row range of a timeline step ("tuitter_1_4"). Positions count characters (code points of
// the UTF-8 text), so a word written in kana is read like one in Latin letters.
#pragma once

#include <cstddef>
#include <string_view>

// The text after its first `count` characters; empty when it is not longer than that.
std::string_view afterCharacters(std::string_view text, size_t count);

// The chat step's message id: the text after its first five characters, from its leading
// number. A text of five characters or fewer, or no number there, gives 0.
inline constexpr size_t kChatWordCharacters = 5;
int numberAfterWord(std::string_view text);

// The timeline step's rows ("tuitter_3_5" gives 3 and 5): a word of seven characters and an
// underscore, then the first number up to the next underscore, then the last. Numbers saturate
// at the ends of int. A text of eight characters or fewer gives 0 and 0; a text without the
// second underscore gives its one number as both rows. The timeline bounds the rows it reads.
inline constexpr size_t kTimelineWordCharacters = 8;
struct TimelineRows {
    int first = 0;
    int last = 0;
};
TimelineRows timelineRowsOf(std::string_view text);
