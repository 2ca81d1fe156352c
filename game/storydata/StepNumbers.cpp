// Reading a step text's numbers by characters.
#include "game/storydata/StepNumbers.h"

#include "game/storydata/CellNumber.h"

namespace {

bool isContinuationByte(char c) {
    // In UTF-8 the bytes after the lead byte of a character have the form 10xxxxxx, which the mask
    // 0xC0 isolates.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string_view afterCharacters(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t seen = 0; seen < count; ++seen) {
        if (i >= text.size()) return {};
        // Steps over the lead byte, then its continuation bytes, so a three-byte kana counts once.
        ++i;
        while (i < text.size() && isContinuationByte(text[i])) ++i;
    }
    return text.substr(i);
}

int numberAfterWord(std::string_view text) {
    return cellNumber(afterCharacters(text, kChatWordCharacters));
}

TimelineRows timelineRowsOf(std::string_view text) {
    const std::string_view rows = afterCharacters(text, kTimelineWordCharacters);
    const size_t split = rows.find('_');
    // For "tuitter_3_5" the rest is "3_5" and split is 1; without an underscore split is npos and
    // substr takes the whole rest.
    const int first = cellNumber(rows.substr(0, split));
    if (split == std::string_view::npos) return {first, first};
    return {first, cellNumber(rows.substr(split + 1))};
}
