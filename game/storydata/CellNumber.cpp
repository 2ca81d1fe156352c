// Saturating decimal conversion of CSV cells.
#include "game/storydata/CellNumber.h"

#include <climits>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int cellNumber(std::string_view cell) {
    return leadingNumber(cell).value_or(0);
}

std::optional<int> leadingNumber(std::string_view cell) {
    size_t i = 0;
    while (i < cell.size() && isBlank(cell[i])) ++i;
    bool negative = false;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) negative = cell[i++] == '-';
    if (i == cell.size() || !isDigit(cell[i])) return std::nullopt;
    // Accumulate the magnitude as a negative number, which reaches INT_MIN without overflow.
    int value = 0;
    for (; i < cell.size() && isDigit(cell[i]); ++i) {
        int digit = cell[i] - '0';
        // Tests before multiplying, so nothing overflows: after 214748364 a digit 8 still fits as
        // INT_MIN, while a 9 returns the end of the range.
        if (value < (INT_MIN + digit) / 10) return negative ? INT_MIN : INT_MAX;
        value = value * 10 - digit;
    }
    if (negative) return value;
    // INT_MIN has no positive counterpart in int, so 2147483648 without a minus sign reads as
    // INT_MAX.
    return value == INT_MIN ? INT_MAX : -value;
}
