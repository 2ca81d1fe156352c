// The frames an animation row of gif_data.csv names: its first and last frame numbers read as the
// game reads numbers, at most kMostAnimationFrames of them from the first on, so no range (a
// huge one, one reaching the end of the int range, a reversed one) costs more than that.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int64_t kMostAnimationFrames = 1000;

struct AnimationFrameRange {
    int64_t first = 0;
    int64_t last = -1;  // below first when the row names no frame
    bool cut = false;   // the row asks for more frames than are looked at
    int64_t count() const { return last >= first ? last - first + 1 : 0; }
};

// The range of the row's two cells.
AnimationFrameRange animationFrameRange(std::string_view firstCell, std::string_view lastCell);
