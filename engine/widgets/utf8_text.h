// Single-line clean-up of typed or pasted text for text fields (UTF-8 decoding and encoding are
// the line breaker's, which turns malformed bytes into U+FFFD).
#pragma once

#include <string>
#include <string_view>

#include "engine/render/line_breaker.h"

namespace engine {

// Drops line breaks, tabs and other control characters, keeping one line of printable text.
std::u32string singleLine(std::u32string_view codepoints);

}  // namespace engine
