// Reading the values a step carries in its text.
#include "game/gameplay/StepText.h"

#include "game/storydata/CellNumber.h"

namespace {
// Picks numbers out of a step's text by byte position; text no longer than the skipped prefix
// gives 0 or default rows.
constexpr size_t kWordBytes = 5;
}  // namespace

int numberAfterWord(std::string_view text) {
    if (text.size() <= kWordBytes) return 0;
    return cellNumber(text.substr(kWordBytes));
}

TimelineRows timelineRowsOf(std::string_view text) {
    constexpr size_t kFirstAt = 8;
    if (text.size() <= kFirstAt) return {};
    const std::string_view rows = text.substr(kFirstAt);
    const size_t split = rows.find('_');
    const int first = cellNumber(rows.substr(0, split));
    // Without '_' the substr above took everything, so one number fills both fields.
    if (split == std::string_view::npos) return {first, first};
    return {first, cellNumber(rows.substr(split + 1))};
}
