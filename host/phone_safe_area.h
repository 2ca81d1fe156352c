// The safe area the desktop reports to the game, as a phone reports the part of its screen
// clear of its status bar and notch: the view below the phone frame's top strip (the bezel's
// header), so what the game slides in from the top edge (the chat notification) stays under it.
#pragma once

// The height of the phone frame's top strip, in design units (the frame's top picture).
inline constexpr float kPhoneStatusStripHeight = 54;

// Sets the stage's safe area from its current view size; called again whenever the view changes.
void reportPhoneSafeArea();
