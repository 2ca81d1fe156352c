// Line breaking with ICU's line break iterator (strict Japanese rules) and a greedy fill.
#include "engine/render/line_breaker.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/utf8_sequence.h"

namespace engine {
namespace {

bool isSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\u3000' || cp == U'\r';
}

icu::BreakIterator* lineIterator() {
    static std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createLineInstance(icu::Locale("ja@lb=strict"), status));
        if (U_FAILURE(status)) {
            std::fprintf(stderr, "render: no ICU line breaker: %s\n", u_errorName(status));
            it.reset();
        }
        return it;
    }();
    return iterator.get();
}

// Break opportunities inside [first, last) as code point indices, ascending, ending with last.
std::vector<int> breakOpportunities(const std::u32string& text, int first, int last) {
    std::vector<int> result;
    icu::BreakIterator* it = lineIterator();
    if (!it) {
        for (int i = first + 1; i <= last; ++i) result.push_back(i);
        return result;
    }
    icu::UnicodeString utf16 = icu::UnicodeString::fromUTF32(
        reinterpret_cast<const UChar32*>(text.data() + first), last - first);
    // UTF-16 unit index -> code point index.
    std::vector<int> toCodepoint(static_cast<size_t>(utf16.length()) + 1, 0);
    for (int unit = 0, cp = 0; unit < utf16.length(); ++cp) {
        int width = U16_IS_LEAD(utf16.charAt(unit)) && unit + 1 < utf16.length() ? 2 : 1;
        for (int k = 0; k < width; ++k) toCodepoint[unit + k] = cp;
        unit += width;
    }
    toCodepoint[utf16.length()] = last - first;
    it->setText(utf16);
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
        result.push_back(first + toCodepoint[b]);
    }
    if (result.empty() || result.back() != last) result.push_back(last);
    return result;
}

// Widths of spans of one paragraph from running sums: sum[i] is the width of [first, i) set on
// one line from `first`, so any span [a, b) is sum[b] - sum[a + 1] + the width of text[a] at a
// line's start. Trailing spaces are found through the last non-space before each index.
class Filler {
  public:
    Filler(const std::u32string& text, float maxWidth, const LetterWidthFn& letterWidth,
           std::vector<LineSpan>& out)
        : text_(text), max_(maxWidth), letterWidth_(letterWidth), out_(out) {}

    void paragraph(int first, int last) {
        measure(first, last);
        if (max_ <= 0 || first == last) {
            emit(first, last);
            return;
        }
        std::vector<int> breaks = breakOpportunities(text_, first, last);
        int start = first, fit = -1;
        for (size_t i = 0; i < breaks.size();) {
            int b = breaks[i];
            if (width(start, b) <= max_) {
                fit = b;
                ++i;
            } else if (fit > start) {
                emit(start, fit);
                start = fit;
                fit = -1;
            } else {
                start = cutLongRun(start, b);
                fit = -1;
            }
        }
        if (start < last) emit(start, last);
    }

  private:
    // Measures every code point of [first, last) once, in its place after the one before it.
    void measure(int first, int last) {
        first_ = first;
        const size_t n = static_cast<size_t>(last - first);
        sum_.assign(n + 1, 0.0);
        contentEnd_.assign(n + 1, first);
        for (int i = first; i < last; ++i) {
            const size_t k = static_cast<size_t>(i - first);
            sum_[k + 1] = sum_[k] + letterWidth_(i > first ? text_[i - 1] : 0, text_[i]);
            contentEnd_[k + 1] = isSpace(text_[i]) ? contentEnd_[k] : i + 1;
        }
        headFirst_ = -1;
    }

    // Width of [first, end) without its trailing spaces; `first` is a line's start.
    float width(int first, int end) {
        end = std::max(first, contentEnd_[static_cast<size_t>(end - first_)]);
        if (end == first) return 0.0f;
        if (headFirst_ != first) {  // the first letter measured again as a line's start
            headFirst_ = first;
            headWidth_ = letterWidth_(0, text_[first]);
        }
        const size_t a = static_cast<size_t>(first - first_), b = static_cast<size_t>(end - first_);
        return static_cast<float>(sum_[b] - sum_[a + 1] + headWidth_);
    }

    void emit(int first, int end) { out_.push_back({first, end - first, width(first, end)}); }

    // [start, b) alone is too wide: emits as many code points as fit (at least one).
    int cutLongRun(int start, int b) {
        int end = start + 1;
        while (end < b && width(start, end + 1) <= max_) ++end;
        emit(start, end);
        return end;
    }

    const std::u32string& text_;
    float max_;
    const LetterWidthFn& letterWidth_;
    std::vector<LineSpan>& out_;
    int first_ = 0;
    std::vector<double> sum_;
    std::vector<int> contentEnd_;  // for each offset: the end of the last non-space before it
    int headFirst_ = -1;
    double headWidth_ = 0;
};

}  // namespace

std::vector<LineSpan> breakLines(const std::u32string& text, float maxWidth,
                                 const LetterWidthFn& letterWidth) {
    std::vector<LineSpan> lines;
    if (text.empty()) return lines;
    Filler filler(text, maxWidth, letterWidth, lines);
    int first = 0;
    const int n = static_cast<int>(text.size());
    for (int i = 0; i <= n; ++i) {
        if (i == n || text[i] == U'\n') {
            filler.paragraph(first, i);
            first = i + 1;
        }
    }
    return lines;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    size_t n = text.size(), i = 0;
    while (i < n) {
        char32_t cp = 0;
        int len = utf8SequenceAt(text, i, cp);
        out.push_back(len ? cp : U'\uFFFD');
        i += len ? static_cast<size_t>(len) : 1;
    }
    return out;
}

std::optional<size_t> firstInvalidUtf8(std::string_view text) {
    char32_t cp = 0;
    for (size_t i = 0; i < text.size();) {
        int len = utf8SequenceAt(text, i, cp);
        if (len == 0) return i;
        i += static_cast<size_t>(len);
    }
    return std::nullopt;
}

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace engine
