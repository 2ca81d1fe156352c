// UTF-8 helpers for text fields: decoding that drops malformed bytes instead of failing, encoding,
// and the single-line clean-up of typed or pasted text.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Code points of `text`; malformed, overlong and surrogate sequences are dropped.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view codepoints);
// Drops line breaks, tabs and other control characters, keeping one line of printable text.
std::u32string singleLine(std::u32string_view codepoints);

}  // namespace engine
