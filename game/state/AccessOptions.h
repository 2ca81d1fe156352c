// AccessOptions: the store keys of the accessibility and comfort options, shared by the screen
// that sets them and the code that follows them (AccessSettings.h beside it reads and writes
// them). A missing entry, or one outside what the option offers, reads as its default.
//
//   pace_skip_unread              bool   skipping goes on through steps not seen before (off)
//   pace_auto_seconds_per_letter  float  auto reading's pause per letter, 0 to 1 (0.05)
//   access_text_size_percent      int    the story's text size: 100, 125 or 150 (100)
//   access_reduced_motion         bool   no touch particles, no button pulses, short fades (off)
//   access_high_contrast          bool   the veil's text on a solid black halo (off)
//   access_self_voicing           bool   each new text read aloud (off)
//   access_choices_at_once        bool   a choice's buttons come as soon as its question has
//                                        appeared, without the waits before they slide in (off)
//   access_text_window_opacity    int    the story's text box, percent of its own opacity:
//                                        0, 25, 50, 75 or 100 (100)
//   access_detailed_log           bool   the log holds the chapter so far as one history of the
//                                        story and the phone, newest last and open there, with
//                                        a way back to each line (off: the scene's texts only)
#pragma once

#include <array>

namespace access_options {

// Reading each new text aloud (bool "1"/"0", off unless set); V toggles it on the desktop.
inline constexpr const char* kSelfVoicingKey = "access_self_voicing";
// Posted on the stage's event bus after self-voicing was turned on or off (by V or a screen), so
// a screen showing the option can show the new state.
inline constexpr const char* kEventSelfVoicingChanged = "name_event_self_voicing_changed";
// Posted on the stage's event bus by the accessibility page after any of its options changed, so
// the story on screen follows the new text size and contrast at once.
inline constexpr const char* kEventChangeOptions = "name_event_change_access_options";

inline constexpr const char* kSkipUnreadKey = "pace_skip_unread";
inline constexpr const char* kAutoSecondsPerLetterKey = "pace_auto_seconds_per_letter";
inline constexpr const char* kTextSizeKey = "access_text_size_percent";
inline constexpr const char* kReducedMotionKey = "access_reduced_motion";
inline constexpr const char* kHighContrastKey = "access_high_contrast";
inline constexpr const char* kChoicesAtOnceKey = "access_choices_at_once";
inline constexpr const char* kTextWindowOpacityKey = "access_text_window_opacity";
inline constexpr const char* kDetailedLogKey = "access_detailed_log";

inline constexpr float kDefaultAutoSecondsPerLetter = 0.05f;
// The auto speeds the options page offers: slow, normal, fast (seconds per letter).
inline constexpr std::array<float, 3> kAutoSpeedSteps = {0.08f, kDefaultAutoSecondsPerLetter,
                                                         0.025f};
inline constexpr std::array<int, 3> kTextSizeSteps = {100, 125, 150};
inline constexpr std::array<int, 5> kTextWindowOpacitySteps = {0, 25, 50, 75, 100};
// Under reduced motion a fade lasts this share of its time.
inline constexpr double kReducedFadeShare = 0.3;

}  // namespace access_options
