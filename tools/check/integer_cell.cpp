// Whole-number cells.
#include "tools/check/integer_cell.h"

namespace check {

bool isInteger(std::string_view cell) {
    size_t i = (!cell.empty() && (cell[0] == '-' || cell[0] == '+')) ? 1 : 0;
    // Nothing left after the sign means no digits, so "", "-" and "+" fail here while "-12"
    // passes.
    if (i == cell.size()) return false;
    for (; i < cell.size(); ++i) {
        if (cell[i] < '0' || cell[i] > '9') return false;
    }
    return true;
}

}  // namespace check
