// Keyboard reading on the desktop: space and enter act as a tap on the story. The tap goes
// through the ordinary touch dispatch, so a layer above the story that swallows every touch (the
// passcode lock, a menu, the backlog) still takes it; it lands outside the view, so no button,
// list or other widget that takes only touches on itself is pressed by a key.
#pragma once

// The host calls this when space or enter is pressed (not repeated) and no text field has the
// keyboard; it queues a touch down and up for the next frame. Returns false, queueing nothing,
// while a text field is being edited (its keys are its own).
bool queueStoryTapFromKeyboard();

// The touch id the keyboard's taps use, apart from any finger's.
inline constexpr int kKeyboardTouchId = 9001;
