// Text written for people to read in the program's dumps and records: numbers with at most two
// decimals, and texts in quotes with every control character escaped, so that stored or scripted
// text never reaches a terminal raw.
#pragma once

#include <string>

namespace engine {

// At most two decimals, halves away from zero, trailing zeros and point cut; never "-0".
std::string formatNumber(double value);

// The text in double quotes: \\ \" \n \r \t as in C, the other C0 controls, DEL and the C1
// controls (U+0080 to U+009F, two bytes in UTF-8) as \xNN of their code, and every byte that is
// not part of well-formed UTF-8 as \xNN of the byte.
std::string quotedText(const std::string& text);

}  // namespace engine
