// Line breaking for labels: explicit line feeds, then ICU's line break rules with the locale
// "ja@lb=strict" (Japanese breaks between characters except where kinsoku forbids it — no line
// starts with closing brackets, 、。, ー or small kana, none ends with an opening bracket; Latin
// text breaks at spaces). A word wider than the line is cut between code points.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One laid-out line: code points [first, first + count) of the text. Line feeds belong to no
// line; trailing spaces stay in the line but are left out of its width.
struct LineSpan {
    int first = 0;
    int count = 0;
    float width = 0;
};

// Width in pixels that the code point `cp` adds to a line after `previous` (its advance and
// the kerning of the pair); `previous` is 0 for the first code point of a line. A line's width
// is the sum over its code points.
using LetterWidthFn = std::function<float(char32_t previous, char32_t cp)>;

// Breaks `text` into lines no wider than `maxWidth` (0 or less: only at line feeds). Each code
// point is measured once (and once more where it starts a line), so the time is linear in the
// length of the text, also for runs without break opportunities.
std::vector<LineSpan> breakLines(const std::u32string& text, float maxWidth,
                                 const LetterWidthFn& letterWidth);

// UTF-8 <-> UTF-32 (invalid bytes become U+FFFD).
std::u32string decodeUtf8(const std::string& text);
// The offset of the first byte that does not begin well-formed UTF-8; nullopt for valid text.
std::optional<size_t> firstInvalidUtf8(std::string_view text);
std::string encodeUtf8(const std::u32string& text);

}  // namespace engine
