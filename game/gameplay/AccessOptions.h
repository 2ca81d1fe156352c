// AccessOptions: the store keys of the accessibility and comfort options, shared by the screen
// that sets them and the code that follows them.
#pragma once

namespace access_options {

// Reading each new text aloud (bool "1"/"0", off unless set); V toggles it on the desktop.
inline constexpr const char* kSelfVoicingKey = "access_self_voicing";

}  // namespace access_options
