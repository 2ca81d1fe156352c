// Reading a number from a CSV cell the way a C decimal conversion does: leading blanks skipped,
// an optional sign, then the digits up to the first non-digit ("8abc" is 8); no leading number
// reads as 0. A number beyond the int range reads as the nearest end of the range, so a huge
// cell can never come out as some small, meaningful value.
#pragma once

#include <optional>
#include <string_view>

int cellNumber(std::string_view cell);

// The number the game reads from the cell, or nothing when the cell has no leading number (it
// then reads as 0). The pack checker tells a real 0 from a cell the game cannot read with it,
// so both read every cell the same way ("8 " is 8, "Talk" is no number).
std::optional<int> leadingNumber(std::string_view cell);
