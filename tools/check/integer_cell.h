// Whether the game reads a number from a table cell, for the checks that tell a number the game
// reads as 0 from a real 0. It is the game's own reading: leading blanks skipped, digits up to
// the first non-digit ("8 " and "8abc" are 8), so the checker never refuses what the game plays.
#pragma once

#include <string_view>

namespace check {

bool readsAsNumber(std::string_view cell);

}  // namespace check
