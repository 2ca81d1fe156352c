// Whole-number cells, read as the game reads them.
#include "tools/check/integer_cell.h"

#include "game/storydata/CellNumber.h"

namespace check {

bool readsAsNumber(std::string_view cell) {
    return leadingNumber(cell).has_value();
}

}  // namespace check
