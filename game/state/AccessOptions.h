// AccessOptions: the player's accessibility and comfort options, kept in the persistent store
// beside the game's own settings, and read where each takes effect. Every key names one option;
// an entry that is missing or out of range reads as the option's default.
//
//   pace_skip_unread              bool   skipping goes on through steps not seen before (off)
//   pace_auto_seconds_per_letter  float  auto reading's pause per letter, 0 to 1 (0.05)
//   access_text_size_percent      int    the story's text size: 100, 125 or 150 (100)
//   access_reduced_motion         bool   no touch particles, no button pulses, short fades (off)
//   access_high_contrast          bool   the veil's text in white on a solid black halo (off)
//   access_self_voicing           bool   each new text read aloud (off)
#pragma once

#include <array>
#include <cstddef>

namespace access_options {

inline constexpr const char* kSkipUnreadKey = "pace_skip_unread";
inline constexpr const char* kAutoSecondsPerLetterKey = "pace_auto_seconds_per_letter";
inline constexpr const char* kTextSizeKey = "access_text_size_percent";
inline constexpr const char* kReducedMotionKey = "access_reduced_motion";
inline constexpr const char* kHighContrastKey = "access_high_contrast";
inline constexpr const char* kSelfVoicingKey = "access_self_voicing";

inline constexpr float kDefaultAutoSecondsPerLetter = 0.05f;
// The auto speeds the options page offers: slow, normal, fast (seconds per letter).
inline constexpr std::array<float, 3> kAutoSpeedSteps = {0.08f, kDefaultAutoSecondsPerLetter,
                                                         0.025f};
inline constexpr std::array<int, 3> kTextSizeSteps = {100, 125, 150};
// Under reduced motion a fade lasts this share of its time.
inline constexpr double kReducedFadeShare = 0.3;

bool skipUnread();
void setSkipUnread(bool on);

// The stored auto pause per letter, its default when missing or outside 0 to 1.
float autoSecondsPerLetter();
void setAutoSecondsPerLetter(float seconds);
// The index in kAutoSpeedSteps nearest to the stored value.
size_t autoSpeedStep();

// The stored text size, 100 when missing or not one of kTextSizeSteps.
int textSizePercent();
void setTextSizePercent(int percent);
// The text size as a factor of the story's own sizes: 1, 1.25 or 1.5.
float textScale();

bool reducedMotion();
void setReducedMotion(bool on);
// The length of a fade of `seconds`, shortened under reduced motion.
double fadeSeconds(double seconds);

bool highContrast();
void setHighContrast(bool on);

bool selfVoicing();
void setSelfVoicing(bool on);

}  // namespace access_options
