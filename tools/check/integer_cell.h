// Whether a table cell is written as a whole number, for the checks that tell a number the game
// reads as 0 from a real 0.
#pragma once

#include <string_view>

namespace check {

// A whole cell of decimal digits, with an optional sign.
bool isInteger(std::string_view cell);

}  // namespace check
