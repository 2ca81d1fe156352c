// Line breaking measured through a counting letter-width function: each code point is measured
// once (and again only where it starts a line), whatever the shape of the text, and spans get
// the widths of their letters with the kerning between them.
#include "engine/render/line_breaker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::breakLines;
using engine::LineSpan;

TEST(LineBreaker, MeasuresEachLetterOnceWhateverTheTextsShape) {
    struct Case {
        const char* what;
        std::u32string text;
        size_t lines;
        int firstCount;
    };
    const std::u32string word = U"abcdefghi ";
    std::u32string words;
    while (words.size() < 20000) words += word;
    const Case cases[] = {
        {"a run without break points", std::u32string(20000, U'x'), 200, 100},
        {"words", words, 200, 100},
        {"a run of spaces after a word", U"ab" + std::u32string(20000, U' ') + U"cd", 2, 20002},
        {"Japanese", std::u32string(20000, U'あ'), 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t calls = 0;
        auto lines = breakLines(c.text, 1000, [&](char32_t, char32_t) {
            ++calls;
            return 10.0f;
        });
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines[0].count, c.firstCount);
        EXPECT_LE(lines[0].width, 1000.0f);
        EXPECT_LE(calls, c.text.size() + lines.size());
        int covered = 0;
        for (const LineSpan& line : lines) covered += line.count;
        EXPECT_EQ(covered, static_cast<int>(c.text.size()));
    }
}

TEST(LineBreaker, ALinesWidthIsItsLettersWithTheirKerningButNotAcrossTheBreak) {
    // "AV" kerns by -3; a line starting with V does not carry the kerning of the A before it.
    auto width = [](char32_t previous, char32_t cp) {
        return (previous == U'A' && cp == U'V' ? -3.0f : 0.0f) + (cp == U' ' ? 5.0f : 10.0f);
    };
    auto lines = breakLines(U"AV AV", 25, width);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].count, 3);
    EXPECT_FLOAT_EQ(lines[0].width, 17.0f);  // trailing space left out
    EXPECT_FLOAT_EQ(lines[1].width, 17.0f);
    auto cut = breakLines(U"AVAVAV", 25, width);  // no break points: cut between letters
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[1].first, 2);
    EXPECT_FLOAT_EQ(cut[1].width, 17.0f);
}

}  // namespace
