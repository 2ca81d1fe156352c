// The game's sound while the interstitial ad covers it. The story player pauses the music and
// every effect just before it shows the ad; they come back when the ad is about to close, and
// also when the ad fails to show, closes without saying it will, or has not been presented
// within kPresentTimeoutSeconds of the game's time, so the game is never left silent.
#pragma once

namespace interstitial_sound {

inline constexpr double kPresentTimeoutSeconds = 5.0;
inline constexpr const char* kWatchdogTimer = "interstitial_sound_watchdog";

// Pauses the music and the effects and starts the watchdog (a timer of the running scene).
void pauseForInterstitial();
// The ad is on screen: the watchdog stops, the sound waits for the ad to close.
void interstitialPresented();
// Resumes the music and the effects (whether or not they were paused for an ad).
void resumeAfterInterstitial();
// Resumes them only if they are still paused for an ad.
void resumeIfStillPaused();
bool isPausedForInterstitial();

}  // namespace interstitial_sound
