// The cutting rules of the CSV reader: where a row ends, where a plain cell ends and what a
// quoted cell reads as. Every rule runs in one forward pass over the bytes it looks at, so a
// read is linear in the size of the text however long its quoted cells are.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace csv_scan {

inline constexpr size_t kNone = std::string_view::npos;

// A set of field-separator characters.
class SeparatorSet {
  public:
    explicit SeparatorSet(std::string_view characters);
    bool contains(char c) const { return member_[static_cast<unsigned char>(c)]; }
    // Index of the first separator in s[from, n), or n.
    size_t find(const char* s, size_t from, size_t n) const {
        if (single_) {
            const void* hit = from < n ? std::memchr(s + from, only_, n - from) : nullptr;
            return hit ? static_cast<size_t>(static_cast<const char*>(hit) - s) : n;
        }
        while (from < n && !contains(s[from])) ++from;
        return from;
    }

  private:
    std::array<bool, 256> member_{};
    char only_ = 0;
    bool single_ = false;
};

// Position of the first occurrence of `separator` at or after `start` that has an even number of
// double quotes between `start` and itself (earlier occurrences included), or kNone. The
// separator must not be empty.
size_t rowEnd(std::string_view text, size_t start, std::string_view separator);

// Calls row(begin, end) for every row text of `text`: rows end at the separators found by
// rowEnd; text after the last separator (or a text without one) is a last row; a text ending in
// a separator has no empty row after it. An empty separator leaves the text one row.
template <class RowFn>
void forEachRow(std::string_view text, std::string_view separator, RowFn&& row) {
    if (separator.empty()) {
        if (!text.empty()) row(size_t{0}, text.size());
        return;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = rowEnd(text, start, separator);
        if (end == kNone) {
            row(start, text.size());
            return;
        }
        row(start, end);
        start = end + separator.size();
    }
}

// Reads the quoted cell of s[0, n) that begins just after its opening quote at `k`: writes the
// cell's bytes to `out` and their number to `written`, and returns the index of the separator
// that ends the cell, or n. `out` may point into `s` at or before k - 1 (unquoting in place):
// it is never written ahead of what has been read.
size_t unquote(const char* s, size_t n, size_t k, char* out, size_t& written,
               const SeparatorSet& separators);

// Splits the row text s[0, n) into cells in place, calling cell(start, length, end, quoted) for
// each: the cell's bytes are s[start, start + length) (a quoted cell is rewritten unquoted from
// the position of its opening quote), and `end` is the index of the separator that ended it, or
// n. An empty row text has no cells; a row text ending in a separator has a last, empty cell.
template <class CellFn>
void forEachCell(char* s, size_t n, const SeparatorSet& separators, CellFn&& cell) {
    if (n == 0) return;
    size_t i = 0;
    size_t end = 0;
    do {
        if (i < n && s[i] == '"') {
            size_t written = 0;
            end = unquote(s, n, i + 1, s + i, written, separators);
            cell(i, written, end, true);
        } else {
            end = separators.find(s, i, n);
            cell(i, end - i, end, false);
        }
        i = end + 1;
    } while (end < n);
}

}  // namespace csv_scan
