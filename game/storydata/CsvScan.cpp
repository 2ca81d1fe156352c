// The cutting rules of the CSV reader.
#include "game/storydata/CsvScan.h"

namespace csv_scan {

namespace {

size_t countQuotes(const char* s, size_t from, size_t to) {
    size_t count = 0;
    while (from < to) {
        const void* hit = std::memchr(s + from, '"', to - from);
        if (!hit) break;
        ++count;
        from = static_cast<size_t>(static_cast<const char*>(hit) - s) + 1;
    }
    return count;
}

size_t findSeparator(std::string_view text, size_t from, std::string_view separator) {
    if (separator.size() == 1) {
        if (from >= text.size()) return kNone;
        const void* hit = std::memchr(text.data() + from, separator[0], text.size() - from);
        return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : kNone;
    }
    return text.find(separator, from);
}

}  // namespace

SeparatorSet::SeparatorSet(std::string_view characters) {
    for (char c : characters) member_[static_cast<unsigned char>(c)] = true;
    single_ = characters.size() == 1;
    only_ = single_ ? characters[0] : '\0';
}

// The quotes are counted once each: the parity carries over from one candidate cut to the next
// instead of counting the whole candidate row again.
size_t rowEnd(std::string_view text, size_t start, std::string_view separator) {
    size_t quotes = 0;
    size_t counted = start;
    size_t cut = findSeparator(text, start, separator);
    while (cut != kNone) {
        quotes += countQuotes(text.data(), counted, cut);
        counted = cut;
        if (quotes % 2 == 0) return cut;
        cut = findSeparator(text, cut + separator.size(), separator);
    }
    return kNone;
}

size_t unquote(const char* s, size_t n, size_t k, char* out, size_t& written,
               const SeparatorSet& separators) {
    size_t w = 0;
    size_t p = k;
    while (p < n) {
        if (s[p] != '"') {
            out[w++] = s[p++];
        } else if (p + 1 < n && s[p + 1] == '"') {
            out[w++] = '"';
            p += 2;
        } else {
            // Closing quote: the rest up to the next separator is joined unchanged.
            size_t tail = p + 1;
            size_t end = separators.find(s, tail, n);
            std::memmove(out + w, s + tail, end - tail);
            written = w + (end - tail);
            return end;
        }
    }
    written = w;
    return n;
}

}  // namespace csv_scan
