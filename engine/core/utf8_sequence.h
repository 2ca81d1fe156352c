// One code point of UTF-8 text: where the text's well-formed sequences are, for the decoders and
// for the dumps that must escape every byte outside them.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The code point starting at text[i]: its length in bytes, or 0 when the bytes there are not
// well-formed UTF-8 (a stray or missing continuation byte, an overlong form, a surrogate or a
// value beyond U+10FFFF).
int utf8SequenceAt(std::string_view text, size_t i, char32_t& cp);

}  // namespace engine
