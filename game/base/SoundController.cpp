// SoundController: the fixed sounds, the no-restart rule for music, effects with neutral
// parameters, and the stored volumes applied before the first sound.
#include "game/base/SoundController.h"

#include "engine/services/audio_player.h"
#include "game/base/InterstitialSound.h"
#include "game/state/GameController.h"

namespace {

// Sends the game's fixed sounds through playBGM() or playSoundEffect(), which hold the checks for
// empty names, stored volumes and the interstitial. The two treat a covering ad differently: music
// is started and held paused, while an effect is dropped, since it would come too late to match
// its moment.
constexpr const char* kMainMusic = "bgm_maoudamashii_cyber34.mp3";
constexpr const char* kEndStoryMusic = "end_story.mp3";
constexpr const char* kPressButtonEffect = "button58.mp3";
constexpr const char* kDictionaryEffect = "cursor1__1_.mp3";
constexpr const char* kSendMessageEffect = "send_message.mp3";

engine::AudioPlayer& player() {
    return engine::AudioPlayer::instance();
}

}  // namespace

SoundController& SoundController::getInstance() {
    static SoundController instance;
    return instance;
}

void SoundController::applyStoredVolumesOnce() {
    if (volumesApplied_) return;
    // Raised before the call, so a sound requested while the volumes are being applied would not
    // enter it again.
    volumesApplied_ = true;
    GameController::getInstance().applyStoredVolumes();
}

void SoundController::playBGM(const std::string& file) {
    // Compares with the last name started here, not with what the player is doing, so whoever
    // stops the music must also clear the name.
    if (file.empty() || file == currentBGMFile_) return;
    applyStoredVolumesOnce();
    currentBGMFile_ = file;
    player().playMusic(file, true);
    // Music a step starts while the interstitial covers the game waits, paused, for it to close.
    if (interstitial_sound::isPausedForInterstitial()) player().pauseMusic();
}

void SoundController::stopBackgroundMusic() {
    player().stopMusic();
    currentBGMFile_.clear();
}

void SoundController::playSoundEffect(const std::string& file) {
    // An effect asked for under the interstitial starts paused with the others and is heard when
    // the ad closes (the audio player keeps it paused).
    if (file.empty()) return;
    applyStoredVolumesOnce();
    player().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void SoundController::playMainSound() {
    playBGM(kMainMusic);
}
void SoundController::playEndStorySound() {
    playBGM(kEndStoryMusic);
}
void SoundController::playPressButtonSound() {
    playSoundEffect(kPressButtonEffect);
}
void SoundController::playDictionarySound() {
    playSoundEffect(kDictionaryEffect);
}
void SoundController::playSendMessageSound() {
    playSoundEffect(kSendMessageEffect);
}

// Changes only this object's own record and makes no call to the audio player.
void SoundController::reset() {
    currentBGMFile_.clear();
    volumesApplied_ = false;
}
