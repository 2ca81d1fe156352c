// AccessOptions: the store keys of the accessibility and comfort options, shared by the screen
// that sets them and the code that follows them.
#pragma once

namespace access_options {

// Reading each new text aloud (bool "1"/"0", off unless set); V toggles it on the desktop.
inline constexpr const char* kSelfVoicingKey = "access_self_voicing";
// Posted on the stage's event bus after self-voicing was turned on or off (by V or a screen), so
// a screen showing the option can show the new state.
inline constexpr const char* kEventSelfVoicingChanged = "name_event_self_voicing_changed";

}  // namespace access_options
