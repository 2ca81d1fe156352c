// The one-pass reading of a CSV text whose row separator is a single character and whose field
// separator set holds a single character (every data file of the game: line feed and comma).
// It cuts rows and cells exactly as the general rules (rowEnd, then the cells of each row text)
// but looks at each byte once, eight bytes at a time between the bytes that matter: the field
// separator, the row separator and the double quote.
//
// Row separators count as row ends only where the double quotes since the row's start are even,
// so the quote parity is kept across the whole row, cells of any kind included.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace csv_scan {

class ByteFinder {
  public:
    ByteFinder(char a, char b, char c)
        : a_(a), b_(b), c_(c), wa_(broadcast(a)), wb_(broadcast(b)), wc_(broadcast(c)) {}

    // Bit i of each mask tells whether byte i of the 64 bytes at s is the first, second or third
    // byte.
    void blockMasks(const char* s, uint64_t& first, uint64_t& second, uint64_t& third) const {
        first = second = third = 0;
#if defined(__SSE2__)
        const __m128i a = _mm_set1_epi8(a_), b = _mm_set1_epi8(b_), c = _mm_set1_epi8(c_);
        for (int k = 0; k < 4; ++k) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * k));
            auto bits = [&](__m128i x) {
                return static_cast<uint64_t>(
                           static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, x))))
                       << (16 * k);
            };
            first |= bits(a);
            second |= bits(b);
            third |= bits(c);
        }
#else
        for (int k = 0; k < 8; ++k) {
            uint64_t word = load(s + 8 * k);
            first |= gather(zeroBytes(word ^ wa_)) << (8 * k);
            second |= gather(zeroBytes(word ^ wb_)) << (8 * k);
            third |= gather(zeroBytes(word ^ wc_)) << (8 * k);
        }
#endif
    }

    // Index of the first of the three bytes in s[from, n), or n.
    size_t find(const char* s, size_t from, size_t n) const {
        while (from + 8 <= n) {
            uint64_t word = load(s + from);
            uint64_t hits = zeroBytes(word ^ wa_) | zeroBytes(word ^ wb_) | zeroBytes(word ^ wc_);
            if (hits) return from + static_cast<size_t>(std::countr_zero(hits) / 8);
            from += 8;
        }
        while (from < n && s[from] != a_ && s[from] != b_ && s[from] != c_) ++from;
        return from;
    }

  private:
    // Eight bytes with the first in the lowest position, whatever the machine's byte order.
    static uint64_t load(const char* s) {
        uint64_t word;
        std::memcpy(&word, s, 8);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        return word;
    }
    static uint64_t broadcast(char c) {
        return static_cast<uint64_t>(static_cast<unsigned char>(c)) * 0x0101010101010101ull;
    }
    // The eight high bits of `highBits` as the low eight bits of the result, byte i to bit i.
    static uint64_t gather(uint64_t highBits) {
        return (highBits * 0x0002040810204081ull) >> 56;
    }
    // The high bit of every byte of v that is zero, and of no other byte.
    static uint64_t zeroBytes(uint64_t v) {
        constexpr uint64_t low7 = 0x7f7f7f7f7f7f7f7full;
        return ~(((v & low7) + low7) | v | low7);
    }

    char a_, b_, c_;
    uint64_t wa_, wb_, wc_;
};

// Reads the rows of s[0, n) in place, calling sink.beginRow(start), sink.cell(start, length,
// end, quoted) per cell (as forEachCell; sink.reserveCells(count) and sink.plainCellReserved(end)
// for plain cells taken a block at a time, sink.quotedCellAt for the common quoted cell) and
// sink.endRow() per row. `field` and `row` must differ
// from each other and from the double quote.
//
// While the quotes of the row so far are even, eight-byte words without a quote are taken whole:
// each field separator in them ends a cell and each row separator a row. Everything else (a
// word with a quote, an odd count, the last bytes of the text) goes one cell at a time.
template <class Sink>
class SingleByteScanner {
  public:
    SingleByteScanner(char* s, size_t n, char field, char row, Sink& sink)
        : s_(s), n_(n), field_(field), row_(row), sink_(sink), finder_(field, row, '"') {}

    void run() {
        if (n_ == 0) return;
        openRow(0);
        while (rowOpen_) {
            if (!oddQuotes_) wholeBlocks();
            if (rowOpen_) oneCell();
        }
    }

  private:
    void openRow(size_t start) {
        rowStart_ = cell_ = scan_ = start;
        oddQuotes_ = false;
        rowOpen_ = true;
        sink_.beginRow(start);
    }
    // Ends the row at x (its separator, or the end of the text) and opens the next one if any
    // text follows.
    void finishRow(size_t x) {
        sink_.endRow();
        if (x + 1 < n_) {
            openRow(x + 1);
        } else {
            rowOpen_ = false;
        }
    }

    // Bytes [cell_, scan_) are plain cell bytes; no quote has been seen in the row. Stops at the
    // first quote (leaving scan_ on it) or when fewer than 64 bytes are left.
    void wholeBlocks() {
        while (scan_ + 64 <= n_) {
            const size_t base = scan_;
            uint64_t fields, rows, quotes;
            finder_.blockMasks(s_ + base, fields, rows, quotes);
            uint64_t hits = fields | rows;
            if (quotes) hits &= (quotes & (0 - quotes)) - 1;  // only what lies before the quote
            sink_.reserveCells(64);
            while (hits) {
                const int bit = std::countr_zero(hits);
                const size_t x = base + static_cast<size_t>(bit);
                hits &= hits - 1;
                if (!((rows >> bit) & 1)) {
                    sink_.plainCellReserved(x);
                    cell_ = x + 1;
                } else {
                    if (x != rowStart_) sink_.plainCellReserved(x);  // an empty row: no cells
                    finishRow(x);
                    if (!rowOpen_) return;
                }
            }
            if (quotes) {
                scan_ = base + static_cast<size_t>(std::countr_zero(quotes));
                return;
            }
            scan_ = base + 64;
        }
    }

    void oneCell() {
        if (cell_ == rowStart_ && s_[cell_] == row_) {  // an empty row text has no cells
            finishRow(cell_);
            return;
        }
        const bool quoted = cell_ == scan_ && cell_ < n_ && s_[cell_] == '"';
        if (quoted && !oddQuotes_ && simpleQuotedCell()) return;
        size_t p = quoted ? cell_ + 1 : scan_;
        size_t w = quoted ? cell_ : scan_;  // where the next cell byte goes
        bool closed = !quoted;
        oddQuotes_ ^= quoted;
        for (;;) {
            // Inside an open quoted cell, with the row's quotes odd, only a quote can end or
            // change anything.
            size_t x = quoted && !closed && oddQuotes_ ? findQuote(p) : finder_.find(s_, p, n_);
            if (quoted && x > p) std::memmove(s_ + w, s_ + p, x - p);
            w += x - p;
            p = x;
            if (x == n_ || (s_[x] == row_ && !oddQuotes_)) {
                sink_.cell(cell_, w - cell_, x, quoted);
                finishRow(x);
                return;
            }
            const char c = s_[x];
            if (c == field_ && closed) {
                sink_.cell(cell_, w - cell_, x, quoted);
                cell_ = scan_ = x + 1;
                return;
            }
            if (c == '"' && !closed) {
                if (x + 1 < n_ && s_[x + 1] == '"') {  // a doubled quote stands for one
                    s_[w++] = '"';
                    p = x + 2;
                } else {  // the closing quote; what follows up to a separator is joined
                    closed = true;
                    oddQuotes_ = !oddQuotes_;
                    p = x + 1;
                }
                continue;
            }
            // A field separator inside quotes, a row separator inside the row, or a quote
            // within a plain cell or after the closing quote: part of the cell.
            if (c == '"') oddQuotes_ = !oddQuotes_;
            if (quoted) s_[w] = c;
            ++w;
            p = x + 1;
        }
    }

    size_t findQuote(size_t from) const {
        const void* hit = from < n_ ? std::memchr(s_ + from, '"', n_ - from) : nullptr;
        return hit ? static_cast<size_t>(static_cast<const char*>(hit) - s_) : n_;
    }

    // The quoted cell at cell_ when it is the common kind: no doubled quote inside, its closing
    // quote right before a separator or the end of the text. It is handed to the sink with its
    // bytes where they lie (sink.quotedCellAt(start, bytes, length, end)), which places them
    // once. False, having changed nothing, for any other cell.
    bool simpleQuotedCell() {
        const size_t close = findQuote(cell_ + 1);
        if (close == n_) return false;
        const size_t after = close + 1;
        if (after < n_ && s_[after] != field_ && s_[after] != row_) return false;
        sink_.quotedCellAt(cell_, cell_ + 1, close - cell_ - 1, after);
        if (after == n_ || s_[after] == row_) {
            finishRow(after);
        } else {
            cell_ = scan_ = after + 1;
        }
        return true;
    }

    char* s_;
    size_t n_;
    char field_, row_;
    Sink& sink_;
    ByteFinder finder_;
    size_t rowStart_ = 0, cell_ = 0, scan_ = 0;
    bool oddQuotes_ = false;
    bool rowOpen_ = false;
};

}  // namespace csv_scan
