// The volume settings reach the audio player as well as the store, and the stored volumes can be
// handed to a freshly started player.
#include <gtest/gtest.h>

#include "engine/services/audio_player.h"
#include "game/state/GameController.h"
#include "store_fixture.h"

namespace {

// The player runs on the silent backend and the test reads what it was told from its record. The
// store opens first and closes last, so it is open for as long as the player runs.
class VolumeSettings : public FreshStore {
  protected:
    void SetUp() override {
        FreshStore::SetUp();
        audio().start(engine::AudioBackendKind::Silent);
        // The player is a singleton shared by the tests, so both volumes start from a known 1.0
        // instead of what an earlier test left.
        audio().setMusicVolume(1.0f);
        audio().setEffectsVolume(1.0f);
    }
    void TearDown() override {
        audio().shutdown();
        FreshStore::TearDown();
    }
    static engine::AudioPlayer& audio() { return engine::AudioPlayer::instance(); }
};

TEST_F(VolumeSettings, SettersStoreAndSetThePlayersVolumes) {
    // Music and effects differ in every row, so a setter that wrote to the other volume or key
    // would fail. The rows include both ends, 0 and 1.
    const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {0.25f, 0.75f}, {1.0f, 0.0f}};
    for (const auto& [music, effects] : cases) {
        GameController::getInstance().setBGMVolume(music);
        GameController::getInstance().setSEVolume(effects);
        EXPECT_FLOAT_EQ(audio().record().musicVolume, music);
        EXPECT_FLOAT_EQ(audio().record().effectsVolume, effects);
        EXPECT_FLOAT_EQ(store().getFloat("key_sound_bgm_volume"), music);
        EXPECT_FLOAT_EQ(store().getFloat("key_sound_se_volume"), effects);
    }
}

TEST_F(VolumeSettings, MusicAndEffectVolumesAreSeparate) {
    GameController::getInstance().setBGMVolume(0.2f);
    EXPECT_FLOAT_EQ(audio().record().effectsVolume, 1.0f);
    GameController::getInstance().setSEVolume(0.6f);
    EXPECT_FLOAT_EQ(audio().record().musicVolume, 0.2f);
}

TEST_F(VolumeSettings, StoredVolumesAreAppliedToAFreshPlayer) {
    GameController::getInstance().setBGMVolume(0.3f);
    GameController::getInstance().setSEVolume(0.4f);
    audio().shutdown();
    reopen();
    audio().start(engine::AudioBackendKind::Silent);
    // With the player back at 1.0, the 0.3 and 0.4 expected below can only come from the reopened
    // database.
    audio().setMusicVolume(1.0f);
    audio().setEffectsVolume(1.0f);

    GameController::getInstance().applyStoredVolumes();
    EXPECT_FLOAT_EQ(audio().record().musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(audio().record().effectsVolume, 0.4f);
}

}  // namespace
