// StoryPace: skip and auto reading on the desktop. Skip (Ctrl held, or toggled with Tab) reads
// on through steps the player has seen before as fast as each step's passage allows: a running
// text completes at once, a timed pause lasts a frame; it stops at a step not seen before, at a
// choice, at the passcode lock and when a menu opens over the story. Auto (toggled with A) reads
// on by itself once a text has fully appeared, after a pause that grows with the text's length;
// it stops at a choice and at the lock, and waits while a menu is open. Both read on through the
// story's own tap (the keyboard's tap on the story), so every rule of a passage still holds.
// A small badge on the phone's screen shows SKIP or AUTO while either runs.
//
// The settings live in the store: "pace_skip_unread" (bool, off: skip stops at unseen steps) and
// "pace_auto_seconds_per_letter" (the auto pause is one second plus this per letter, 0.05 unless
// set; 0 to 1).
#pragma once

#include <cstddef>

#include "game/state/AccessOptions.h"

class Layer_GamePlay;

namespace story_pace {

enum class Mode { Off, Skip, Auto };

// The keys are the accessibility options' (game/state/AccessOptions.h).
inline constexpr const char* kSkipUnreadKey = access_options::kSkipUnreadKey;
inline constexpr const char* kAutoSecondsPerLetterKey = access_options::kAutoSecondsPerLetterKey;
inline constexpr double kAutoBaseSeconds = 1.0;
inline constexpr double kAutoSecondsPerLetter = access_options::kDefaultAutoSecondsPerLetter;

// The mode in force: skip while Ctrl is held, else the toggled one.
Mode mode();
void toggleSkip();
void toggleAuto();
void setSkipHeld(bool held);
void stop();  // ends a toggled skip or auto (a held Ctrl goes on skipping where it may)

// The pause of a timed passage: one frame while skipping, else `seconds`.
double timedPause(double seconds);
// The auto pause after a text of `letters` letters has appeared.
double autoPause(size_t letters);

// One frame of the mode on the story player (it calls this every frame): taps on where the
// mode reads on, stops the mode where it must stop, and shows or hides the badge.
void runFrame(Layer_GamePlay& play, float dt);

inline constexpr int kTagBadge = 140;
inline constexpr int kZBadge = 11;  // above the choice

}  // namespace story_pace
