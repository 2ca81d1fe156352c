// AccessSettings: reading and writing the accessibility and comfort options in the store.
#include "game/state/AccessSettings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/services/persistent_store.h"

namespace access_options {
namespace {

engine::PersistentStore& store() {
    return engine::PersistentStore::instance();
}

// A missing entry reads as false, so each switch kept through here is off until it is first turned
// on.
bool readBool(const char* key) {
    return store().getBool(key, false);
}

// The flush follows each write, so a switch does not wait for some later save to reach the store's
// file.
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
    // A comparison with NaN is false, so a stored NaN gives the default just as -1 or 2 does.
    return stored >= 0 && stored <= 1 ? stored : kDefaultAutoSecondsPerLetter;
}
void setAutoSecondsPerLetter(float seconds) {
    // Written as a negated range so that NaN is refused too; a refused value leaves the stored
    // entry as it was.
    if (!(seconds >= 0 && seconds <= 1)) return;
    store().setFloat(kAutoSecondsPerLetterKey, seconds);
    store().flush();
}

size_t autoSpeedStep() {
    const float stored = autoSecondsPerLetter();
    size_t best = 0;
    for (size_t i = 1; i < kAutoSpeedSteps.size(); ++i) {
        // Strictly nearer, so on a tie the earlier, slower step stays. A stored 0.03 lies 0.05,
        // 0.02 and 0.005 from the three steps and gives index 2; a stored 1 gives index 0.
        if (std::fabs(kAutoSpeedSteps[i] - stored) < std::fabs(kAutoSpeedSteps[best] - stored))
            best = i;
    }
    return best;
}

namespace {

// A stored step of `steps`, `fallback` when missing or not one of them.
template <size_t N>
int readStep(const char* key, const std::array<int, N>& steps, int fallback) {
    const int stored = store().getInt(key, fallback);
    // A value between steps is not rounded: a text size of 110 reads as 100. The stored entry
    // itself is left alone.
    return std::find(steps.begin(), steps.end(), stored) != steps.end() ? stored : fallback;
}

template <size_t N>
void writeStep(const char* key, const std::array<int, N>& steps, int value) {
    // A value that is not offered is dropped without a write, so the earlier choice stays.
    if (std::find(steps.begin(), steps.end(), value) == steps.end()) return;
    store().setInt(key, value);
    store().flush();
}

}  // namespace

int textSizePercent() {
    // The default is the first step, so a smaller size put in front of the array would also become
    // the default.
    return readStep(kTextSizeKey, kTextSizeSteps, kTextSizeSteps.front());
}
void setTextSizePercent(int percent) {
    writeStep(kTextSizeKey, kTextSizeSteps, percent);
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
double fadeSeconds(double seconds) {
    // With reduced motion on, a fade of 0.5 seconds lasts 0.15.
    return reducedMotion() ? seconds * kReducedFadeShare : seconds;
}

bool highContrast() {
    return readBool(kHighContrastKey);
}
void setHighContrast(bool on) {
    writeBool(kHighContrastKey, on);
}

bool choicesAtOnce() {
    return readBool(kChoicesAtOnceKey);
}
void setChoicesAtOnce(bool on) {
    writeBool(kChoicesAtOnceKey, on);
}

bool detailedLog() {
    return readBool(kDetailedLogKey);
}
void setDetailedLog(bool on) {
    writeBool(kDetailedLogKey, on);
}

int textWindowOpacityPercent() {
    // Here the default is the last step, 100, so the array must keep it at the end.
    return readStep(kTextWindowOpacityKey, kTextWindowOpacitySteps,
                    kTextWindowOpacitySteps.back());
}
void setTextWindowOpacityPercent(int percent) {
    writeStep(kTextWindowOpacityKey, kTextWindowOpacitySteps, percent);
}
unsigned char textWindowOpacity() {
    // Multiplying before the integer division matters: 75 * 255 / 100 gives 191, while 75 / 100
    // first would give 0. The percentage is one of the steps, so the result stays within 0 to 255.
    return static_cast<unsigned char>(textWindowOpacityPercent() * 255 / 100);
}

}  // namespace access_options
