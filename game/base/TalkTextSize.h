// The size of the story's talk text at 100 %: the story player draws it so, and the accessibility
// page draws its sample line the same way. The player's text size scales both numbers.
#pragma once

namespace talk_text {

inline constexpr float kFontSize = 30;
inline constexpr float kLineHeight = 56;

}  // namespace talk_text
