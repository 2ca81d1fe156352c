// SoundController against the audio player's record (silent backend): music is not restarted for
// the same file, stopping forgets it, reset() after an audio shutdown lets the title music start
// again, effects play with neutral parameters, and the stored volumes apply before the first sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/audio_player.h"
#include "engine/services/persistent_store.h"
#include "game/base/InterstitialSound.h"
#include "game/base/SoundController.h"
#include "game/state/GameController.h"
#include "tests/support/temp_folder.h"

namespace {

class SoundControllerTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.empty()) << "no temporary folder";
        ASSERT_TRUE(engine::PersistentStore::instance().open((dir_ / "store.sqlite3").string()));
        // every sound name resolves to one readable file, which the silent backend accepts
        const std::string sound = (dir_ / "sound.ogg").string();
        std::ofstream(sound) << "x";
        startAudio(sound);
        sounds().reset();
    }
    void TearDown() override {
        audio().shutdown();
        sounds().reset();
        engine::PersistentStore::instance().close();
    }

    void startAudio(const std::string& sound) {
        audio().start(engine::AudioBackendKind::Silent);
        audio().setPathResolver([sound](const std::string&) { return sound; });
        audio().setMusicVolume(1.0f);
        audio().setEffectsVolume(1.0f);
        audio().clearRecord();
    }

    static engine::AudioPlayer& audio() { return engine::AudioPlayer::instance(); }
    static SoundController& sounds() { return SoundController::getInstance(); }

    TempFolder temp_{"hb_sound"};
    const std::filesystem::path dir_ = temp_.dir();
};

TEST_F(SoundControllerTest, SameMusicIsNotRestartedAndADifferentOneIs) {
    sounds().playMainSound();  // title screen
    sounds().playMainSound();  // settings opened over it
    EXPECT_EQ(audio().record().musicStarts, 1);
    EXPECT_EQ(audio().record().musicName, "bgm_maoudamashii_cyber34.mp3");
    EXPECT_TRUE(audio().record().musicLooping);

    sounds().playEndStorySound();
    sounds().playMainSound();  // back to the title from the end-of-chapter screen
    EXPECT_EQ(audio().record().musicStarts, 3);
    EXPECT_EQ(sounds().currentBGMFile(), "bgm_maoudamashii_cyber34.mp3");

    sounds().playBGM("");  // an empty name leaves the music playing
    EXPECT_EQ(audio().record().musicStarts, 3);
    EXPECT_EQ(audio().record().musicStops, 0);
    EXPECT_EQ(sounds().currentBGMFile(), "bgm_maoudamashii_cyber34.mp3");
}

TEST_F(SoundControllerTest, StopForgetsTheMusicSoTheSameFileStartsAgain) {
    sounds().playBGM("bgm_story.mp3");
    sounds().stopBackgroundMusic();
    EXPECT_EQ(sounds().currentBGMFile(), "");
    EXPECT_EQ(audio().record().musicStops, 1);
    EXPECT_EQ(audio().record().musicName, "");
    sounds().playBGM("bgm_story.mp3");
    EXPECT_EQ(audio().record().musicStarts, 2);
    EXPECT_EQ(audio().record().musicName, "bgm_story.mp3");
}

TEST_F(SoundControllerTest, ResetAfterAudioShutdownLetsTheTitleMusicPlayAgain) {
    sounds().playMainSound();
    // the module starts a second time: the old application shuts the audio player down
    audio().shutdown();
    sounds().reset();
    startAudio((dir_ / "sound.ogg").string());

    sounds().playMainSound();
    EXPECT_EQ(audio().record().musicStarts, 1);
    EXPECT_EQ(audio().record().musicName, "bgm_maoudamashii_cyber34.mp3");
}

TEST_F(SoundControllerTest, EffectsPlayOnceWithNeutralParameters) {
    sounds().playPressButtonSound();
    sounds().playDictionarySound();
    sounds().playSendMessageSound();
    sounds().playSoundEffect("se_door.mp3");
    sounds().playSoundEffect("");  // nothing
    const char* expected[] = {"button58.mp3", "cursor1__1_.mp3", "send_message.mp3", "se_door.mp3"};
    const auto& effects = audio().record().effects;
    ASSERT_EQ(effects.size(), std::size(expected));
    for (size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(effects[i].name, expected[i]);
        EXPECT_FALSE(effects[i].loop);
        EXPECT_FLOAT_EQ(effects[i].pitch, 1.0f);
        EXPECT_FLOAT_EQ(effects[i].pan, 0.0f);
        EXPECT_FLOAT_EQ(effects[i].gain, 1.0f);
    }
    EXPECT_EQ(audio().record().musicStarts, 0);  // effects leave the music alone
}

// The step shown under the interstitial (a chapter's first) keeps its effect: it starts paused
// with the others and plays when the ad closes; after that effects start playing at once.
TEST_F(SoundControllerTest, AnEffectAskedForUnderTheInterstitialWaitsPausedForItsClose) {
    interstitial_sound::pauseForInterstitial();
    sounds().playSoundEffect("se_door.mp3");
    sounds().playDictionarySound();
    const auto& effects = audio().record().effects;
    ASSERT_EQ(effects.size(), 2u);
    for (const engine::EffectPlay& effect : effects) EXPECT_TRUE(effect.startedPaused);
    EXPECT_TRUE(audio().record().effectsPaused);

    interstitial_sound::resumeAfterInterstitial();
    EXPECT_FALSE(audio().record().effectsPaused);
    sounds().playSoundEffect("se_door.mp3");
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_FALSE(effects.back().startedPaused);
}

TEST_F(SoundControllerTest, StoredVolumesApplyBeforeTheFirstSoundAfterStartAndReset) {
    auto& store = engine::PersistentStore::instance();
    store.setFloat("key_sound_bgm_volume", 0.3f);  // saved in an earlier run
    store.setFloat("key_sound_se_volume", 0.6f);

    sounds().playMainSound();
    EXPECT_FLOAT_EQ(audio().record().musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(audio().record().effectsVolume, 0.6f);

    // a restarted player comes back at full volume until the controller applies them again
    audio().shutdown();
    sounds().reset();
    startAudio((dir_ / "sound.ogg").string());
    sounds().playPressButtonSound();
    EXPECT_FLOAT_EQ(audio().record().musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(audio().record().effectsVolume, 0.6f);
}

}  // namespace
