// The bounded frame range of an animation row.
#include "game/storydata/AnimationFrames.h"

#include <algorithm>

#include "game/storydata/CellNumber.h"

AnimationFrameRange animationFrameRange(std::string_view firstCell, std::string_view lastCell) {
    AnimationFrameRange range;
    range.first = cellNumber(firstCell);
    const int64_t asked = cellNumber(lastCell);
    // In 64 bits, first + 999 cannot overflow. Cells 5 and 2000 give last 1004 and cut; 5 and 3
    // keep last 3, a count of 0.
    range.last = std::min<int64_t>(asked, range.first + kMostAnimationFrames - 1);
    range.cut = asked > range.last;
    return range;
}
