// The sound's pause for the interstitial and its watchdog.
#include "game/base/InterstitialSound.h"

#include "engine/core/node.h"
#include "engine/core/stage.h"
#include "engine/services/audio_player.h"

namespace interstitial_sound {
namespace {

// True from a pause until the resume, so also while the ad is on screen. It lets
// resumeIfStillPaused() do nothing once the sound is back.
bool g_paused = false;

void stopWatchdog() {
    if (engine::Node* scene = engine::Stage::instance().runningScene()) {
        scene->cancelTimer(kWatchdogTimer);
    }
}

}  // namespace

void pauseForInterstitial() {
    engine::AudioPlayer& audio = engine::AudioPlayer::instance();
    audio.pauseMusic();
    audio.pauseAllEffects();
    g_paused = true;
    // Without a running scene no watchdog starts, and only an explicit resume call brings the
    // sound back.
    if (engine::Node* scene = engine::Stage::instance().runningScene()) {
        scene->after(kWatchdogTimer, kPresentTimeoutSeconds, [](float) { resumeIfStillPaused(); });
    }
}

void interstitialPresented() {
    stopWatchdog();
}

void resumeAfterInterstitial() {
    // Stopped first, so a timer left from this pause cannot fire during the pause of a later ad.
    stopWatchdog();
    g_paused = false;
    engine::AudioPlayer& audio = engine::AudioPlayer::instance();
    audio.resumeMusic();
    audio.resumeAllEffects();
}

void resumeIfStillPaused() {
    if (g_paused) resumeAfterInterstitial();
}

bool isPausedForInterstitial() {
    return g_paused;
}

}  // namespace interstitial_sound
