// AccessSettings: reading and writing the player's accessibility and comfort options in the
// persistent store, beside the game's own settings; each setter writes at once. The keys, their
// defaults and the offered steps are in game/state/AccessOptions.h.
#pragma once

#include <cstddef>

#include "game/state/AccessOptions.h"

namespace access_options {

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

// Whether a choice's buttons come as soon as the question has appeared.
bool choicesAtOnce();
void setChoicesAtOnce(bool on);

// The stored text box opacity in percent, 100 when missing or not one of
// kTextWindowOpacitySteps; and as the node opacity it gives (0 to 255).
int textWindowOpacityPercent();
void setTextWindowOpacityPercent(int percent);
unsigned char textWindowOpacity();

// Whether the log holds the detailed history of the chapter.
bool detailedLog();
void setDetailedLog(bool on);

// Self-voicing is read and set through game/base/SelfVoicing.h, which also says the change.

}  // namespace access_options
