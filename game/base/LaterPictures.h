// When the pictures a screen's first frame does not draw start decoding: this long after the
// start, so they do not slow the ones it does draw. The root scene's common sheets and the title
// sheet loaded under the caution notice both wait this long.
#pragma once

namespace later_pictures {

inline constexpr double kDelaySeconds = 0.05;

}  // namespace later_pictures
