// AccessSettings: reading and writing the accessibility and comfort options in the store.
#include "game/state/AccessSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/services/persistent_store.h"

namespace access_options {
namespace {

engine::PersistentStore& store() {
    return engine::PersistentStore::instance();
}

// Every switch read through here is off until it has been stored.
bool readBool(const char* key) {
    return store().getBool(key, false);
}

// Flushes with each change, so a switch is not left waiting for a later save.
void writeBool(const char* key, bool on) {
    store().setBool(key, on);
    store().flush();
}

}  // namespace

bool skipUnread() {
    return readBool(kSkipUnreadKey);
}
void setSkipUnread(bool on) {
    writeBool(kSkipUnreadKey, on);
}

float autoSecondsPerLetter() {
    const float stored = store().getFloat(kAutoSecondsPerLetterKey, kDefaultAutoSecondsPerLetter);
    // NaN fails both comparisons, so it too reads as the default.
    return stored >= 0 && stored <= 1 ? stored : kDefaultAutoSecondsPerLetter;
}
void setAutoSecondsPerLetter(float seconds) {
    // Written as a negated range test so that NaN is refused as well; a refused value leaves the
    // stored one as it was.
    if (!(seconds >= 0 && seconds <= 1)) return;
    store().setFloat(kAutoSecondsPerLetterKey, seconds);
    store().flush();
}

// Compares distances from the first step on, and the strict < keeps the earlier step on a tie. A
// stored 0.06 lies 0.02 from 0.08, 0.01 from 0.05 and 0.035 from 0.025, so the result is 1.
size_t autoSpeedStep() {
    const float stored = autoSecondsPerLetter();
    size_t best = 0;
    for (size_t i = 1; i < kAutoSpeedSteps.size(); ++i) {
        if (std::fabs(kAutoSpeedSteps[i] - stored) < std::fabs(kAutoSpeedSteps[best] - stored))
            best = i;
    }
    return best;
}

int textSizePercent() {
    const int stored = store().getInt(kTextSizeKey, kTextSizeSteps.front());
    // Only exact matches count: a stored 110 reads as 100, not as the nearest step.
    const bool offered =
        std::find(kTextSizeSteps.begin(), kTextSizeSteps.end(), stored) != kTextSizeSteps.end();
    return offered ? stored : kTextSizeSteps.front();
}
void setTextSizePercent(int percent) {
    if (std::find(kTextSizeSteps.begin(), kTextSizeSteps.end(), percent) == kTextSizeSteps.end())
        return;
    store().setInt(kTextSizeKey, percent);
    store().flush();
}
float textScale() {
    return static_cast<float>(textSizePercent()) / 100.0f;
}

bool reducedMotion() {
    return readBool(kReducedMotionKey);
}
void setReducedMotion(bool on) {
    writeBool(kReducedMotionKey, on);
}
// Asks for the option on each call, so a change applies to the next fade that is started.
double fadeSeconds(double seconds) {
    return reducedMotion() ? seconds * kReducedFadeShare : seconds;
}

bool highContrast() {
    return readBool(kHighContrastKey);
}
void setHighContrast(bool on) {
    writeBool(kHighContrastKey, on);
}

}  // namespace access_options
