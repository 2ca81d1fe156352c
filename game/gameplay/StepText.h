// Reading the values a step carries in its text (the hero's name helpers come with it).
#pragma once

#include <string>
#include <string_view>

#include "game/base/PlayerName.h"

// The number after the step text's first five bytes ("line_12" gives 12): the message id of a
// chat step. A text of five bytes or fewer, or no number there, gives 0.
int numberAfterWord(std::string_view text);

// The two row numbers of a timeline step's text: a seven-letter word, an underscore, the first
// row, an underscore and the last row ("tuitter_3_5" gives 3 and 5). The first is read from the
// ninth byte up to the next underscore, the last from after that underscore; numbers saturate at
// the ends of int. A text of eight bytes or fewer gives 0 and 0; a text without the second
// underscore gives its one number as both rows. The timeline bounds the rows it reads.
struct TimelineRows {
    int first = 0;
    int last = 0;
};
TimelineRows timelineRowsOf(std::string_view text);
