// The audio player: the record it keeps under the silent backend and under SDL_mixer on SDL's
// dummy device, the extension fallback, missing and undecodable files, and the path resolver.
#include "engine/services/audio_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "tests/support/temp_folder.h"

using engine::AudioBackendKind;
using engine::AudioPlayer;

namespace {

// A short mono 16-bit PCM WAV file of silence.
std::string silentWav(int samples = 2205) {
    // Writes the low bytes first, as WAV requires, whatever the byte order of the machine:
    // le(22050, 4) gives 22 56 00 00 in hex.
    auto le = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
        return out;
    };
    // Two bytes for each 16-bit sample: the default 2205 samples make 4410 bytes, a tenth of a
    // second at 22050 Hz.
    const uint32_t dataBytes = static_cast<uint32_t>(samples) * 2;
    // The RIFF size counts what follows its own first 8 bytes, so it is the 44-byte header less 8,
    // plus the data: 4446 for the default length. The format fields must agree with each other:
    // 44100 bytes a second is 22050 samples of 2 bytes on one channel.
    return "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) +
           std::string(dataBytes, '\0');
}

// A player over a folder of sounds, on SDL's dummy device; not started.
class SoundFolder {
  protected:
    SoundFolder() {
        // Must be set before a device is opened, since SDL reads the variable when its audio
        // starts. The final 1 replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card needed
        sounds.write("bgm.wav", silentWav());
        sounds.write("button.wav", silentWav(400));
        sounds.write("broken.wav", "RIFF but not really a wave file at all");
        // Answers only for regular files in the folder, so a missing name or a directory gives
        // nothing and the player has to try another extension. The error code keeps the check from
        // throwing.
        player.setPathResolver([this](const std::string& name) -> std::optional<std::string> {
            std::error_code ec;
            if (std::filesystem::is_regular_file(sounds.file(name), ec)) return sounds.file(name);
            return std::nullopt;
        });
    }

    // Declared before the player and so destroyed after it: the sound files stay on disk until the
    // player has let go of them.
    TempFolder sounds;
    AudioPlayer player;
};

// Runs each test once for each backend, so the record must read the same whether or not sound is
// really decoded.
class AudioTest : public SoundFolder, public ::testing::TestWithParam<AudioBackendKind> {
  protected:
    void SetUp() override { player.start(GetParam()); }
};

TEST_P(AudioTest, StartsTheBackendAskedFor) {
    // In the Mixer run this also shows that the dummy device opened: a player that had fallen back
    // to silence would fail here.
    EXPECT_EQ(player.isSilent(), GetParam() == AudioBackendKind::Silent);
}

TEST_P(AudioTest, MusicStatesAreRecordedAndReported) {
    player.playMusic("bgm.wav");
    EXPECT_TRUE(player.isMusicPlaying());
    EXPECT_EQ(player.record().musicName, "bgm.wav");
    EXPECT_EQ(player.record().musicPath, sounds.file("bgm.wav"));
    EXPECT_TRUE(player.record().musicLooping);

    player.pauseMusic();
    EXPECT_FALSE(player.isMusicPlaying());
    EXPECT_TRUE(player.record().musicPaused);
    player.resumeMusic();
    EXPECT_TRUE(player.isMusicPlaying());
    EXPECT_FALSE(player.record().musicPaused);

    player.playMusic("button.wav", false);  // replaces the music
    EXPECT_EQ(player.record().musicName, "button.wav");
    EXPECT_FALSE(player.record().musicLooping);
    EXPECT_EQ(player.record().musicStarts, 2);

    player.stopMusic();
    EXPECT_FALSE(player.isMusicPlaying());
    EXPECT_EQ(player.record().musicName, "");
    // One stop, although two pieces of music have ended: replacing bgm.wav by button.wav counts as
    // a start and not as a stop.
    EXPECT_EQ(player.record().musicStops, 1);
}

// Ids are positive and rising, which leaves 0 free to mean that nothing was played.
TEST_P(AudioTest, EffectsAreRecordedWithTheirParameters) {
    const int first = player.playEffect("button.wav");
    const int second = player.playEffect("button.wav", true, 1.5f, -0.5f, 0.25f);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    ASSERT_EQ(player.record().effects.size(), 2u);
    const engine::EffectPlay& played = player.record().effects[1];
    EXPECT_EQ(played.id, second);
    EXPECT_EQ(played.name, "button.wav");
    EXPECT_EQ(played.path, sounds.file("button.wav"));
    EXPECT_TRUE(played.loop);
    EXPECT_EQ(played.pitch, 1.5f);  // recorded; SDL_mixer cannot apply it
    EXPECT_EQ(played.pan, -0.5f);
    EXPECT_EQ(played.gain, 0.25f);

    player.stopEffect(second);
    player.pauseAllEffects();
    EXPECT_TRUE(player.record().effectsPaused);
    player.resumeAllEffects();
    player.stopAllEffects();
    // Only the effect stopped by its id is listed. stopAllEffects has a counter of its own and
    // does not add the first effect here.
    EXPECT_EQ(player.record().stoppedEffects, std::vector<int>{second});
    EXPECT_FALSE(player.record().effectsPaused);
    EXPECT_EQ(player.record().pauseAllCount, 1);
    EXPECT_EQ(player.record().resumeAllCount, 1);
    EXPECT_EQ(player.record().stopAllCount, 1);
}

TEST_P(AudioTest, MoreEffectsThanChannelsStillPlay) {
    // Looping effects never end by themselves, so no channel comes free while the 40 are started,
    // and each call must still return a valid id.
    for (int i = 0; i < 40; ++i) EXPECT_GT(player.playEffect("button.wav", true), 0);
    EXPECT_EQ(player.record().effects.size(), 40u);
}

// Volumes are held to 0..1. NaN needs care of its own, because every ordered comparison with it is
// false and a plain clamp would let it through; it must become 0.
TEST_P(AudioTest, VolumesAreClampedAndKeptAcrossRestarts) {
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (auto [asked, kept] : cases) {
        player.setMusicVolume(asked);
        player.setEffectsVolume(asked);
        EXPECT_EQ(player.musicVolume(), kept);
        EXPECT_EQ(player.effectsVolume(), kept);
    }
    player.setMusicVolume(0.3f);
    // Starting a player that is already running sets the backend up anew, and the volume asked for
    // before must carry over.
    player.start(GetParam());
    EXPECT_EQ(player.record().musicVolume, 0.3f);
}

TEST_P(AudioTest, MissingAndUndecodableFilesAreNoOpsWithOneLine) {
    player.playMusic("bgm.wav");
    for (const char* name : {"nothing.mp3", "broken.wav"}) {
        SCOPED_TRACE(name);
        // Clears the plays and failures noted so far but not the current music: bgm.wav is still
        // expected as the music name further down.
        player.clearRecord();
        testing::internal::CaptureStderr();
        const int id = player.playEffect(name);
        player.playMusic(name);
        const std::string lines = testing::internal::GetCapturedStderr();

        const bool undecodable = std::string(name) == "broken.wav";
        if (undecodable && GetParam() == AudioBackendKind::Silent) {
            EXPECT_GT(id, 0);  // the silent backend decodes nothing, so it cannot tell
            continue;
        }
        EXPECT_EQ(id, 0);
        EXPECT_TRUE(player.record().effects.empty());
        // The name is there twice because the effect and the music each failed once; the two lines
        // on standard error are counted the same way.
        EXPECT_EQ(player.record().unplayable, (std::vector<std::string>{name, name}));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
        EXPECT_NE(lines.find(name), std::string::npos);
        EXPECT_EQ(player.record().musicName, "bgm.wav");  // the old music goes on
        EXPECT_TRUE(player.isMusicPlaying());
    }
}

TEST_P(AudioTest, AMissingNameFallsBackToOggThenWavThenMp3) {
    struct Case {
        std::vector<std::string> shipped;
        std::string asked;
        std::string played;  // empty: nothing plays
    };
    // The name asked for is tried first, then its extension is replaced. With c.ogg and c.wav both
    // there, c.mp3 gives c.ogg. In dir.x/g the dot belongs to the folder and must not be taken for
    // an extension. h.wav finds nothing, since the extension is replaced and not added to, so
    // h.wav.wav is never tried. Files stay from case to case, hence a new letter for each.
    const std::vector<Case> cases = {
        {{"a.mp3"}, "a.mp3", "a.mp3"},
        {{"b.wav"}, "b.mp3", "b.wav"},
        {{"c.ogg", "c.wav"}, "c.mp3", "c.ogg"},
        {{"d.wav", "d.mp3"}, "d.ogg", "d.wav"},
        {{"e.mp3"}, "e", "e.mp3"},
        {{"f.wav"}, "f.flac", "f.wav"},
        {{"dir.x/g.wav"}, "dir.x/g", "dir.x/g.wav"},
        {{"h.wav.wav"}, "h.wav", ""},
    };
    std::filesystem::create_directories(sounds.file("dir.x"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        for (const std::string& file : c.shipped) sounds.write(file, silentWav());
        player.clearRecord();
        testing::internal::CaptureStderr();
        player.preloadEffect(c.asked);
        const int id = player.playEffect(c.asked);
        testing::internal::GetCapturedStderr();
        if (c.played.empty()) {
            EXPECT_EQ(id, 0);
            continue;
        }
        ASSERT_EQ(player.record().effects.size(), 1u);
        EXPECT_EQ(player.record().effects[0].path, sounds.file(c.played));
        // Preloaded sounds are recorded under the name asked for, not the file found, so unloading
        // must use that same name.
        EXPECT_EQ(player.record().preloaded.back(), c.asked);
        player.unloadEffect(c.asked);
        EXPECT_TRUE(player.record().preloaded.empty());
    }
}

// Shutdown clears the music and the preloaded list. The player can still be used: the next effect
// starts it again without a call to start.
TEST_P(AudioTest, ShutdownForgetsTheMusicAndTheNextCallStartsAgain) {
    player.playMusic("bgm.wav");
    player.preloadEffect("button.wav");
    player.shutdown();
    EXPECT_FALSE(player.isStarted());
    EXPECT_FALSE(player.isMusicPlaying());
    EXPECT_EQ(player.record().musicName, "");
    EXPECT_TRUE(player.record().preloaded.empty());
    EXPECT_GT(player.playEffect("button.wav"), 0);
    EXPECT_TRUE(player.isStarted());
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioTest,
                         ::testing::Values(AudioBackendKind::Silent, AudioBackendKind::Mixer),
                         [](const auto& info) {
                             // Names the two runs in the test output; without this they would be
                             // told apart only by the numbers 0 and 1.
                             return info.param == AudioBackendKind::Silent ? "Silent" : "Mixer";
                         });

// The device opened on a thread of its own while the game goes on.
class AudioOpenedAhead : public SoundFolder, public ::testing::Test {};

TEST_F(AudioOpenedAhead, TheFirstSoundPlaysOnTheOpenedDeviceAtTheVolumesAskedMeanwhile) {
    player.openDeviceAhead();
    EXPECT_TRUE(player.isStarted());
    // The volumes are set while the device may still be opening, so they must be remembered and
    // not lost when it is ready.
    player.setMusicVolume(0.25f);
    player.setEffectsVolume(0.5f);
    player.playMusic("bgm.wav");
    EXPECT_FALSE(player.isSilent());  // the mixer on the dummy device, not the silent stand-in
    EXPECT_TRUE(player.isMusicPlaying());
    EXPECT_GT(player.playEffect("button.wav"), 0);
    EXPECT_FLOAT_EQ(player.musicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(player.effectsVolume(), 0.5f);
    player.openDeviceAhead();  // already open: the music goes on
    EXPECT_TRUE(player.isMusicPlaying());
}

// An opening still under way must not take effect late: after shutdown the player stays stopped,
// and after a start with the silent backend it stays silent and does not change to the mixer.
TEST_F(AudioOpenedAhead, ShutdownOrAnotherStartWaitsForTheOpeningAndReplacesIt) {
    player.openDeviceAhead();
    player.shutdown();
    EXPECT_FALSE(player.isStarted());
    player.openDeviceAhead();
    player.start(AudioBackendKind::Silent);
    EXPECT_TRUE(player.isSilent());
    EXPECT_GT(player.playEffect("button.wav"), 0);
}

TEST(AudioWithoutResolver, NamesAreTakenAsPaths) {
    TempFolder folder;
    folder.write("x.wav", silentWav());
    AudioPlayer player;
    player.start(AudioBackendKind::Silent);
    // Only x.wav exists, so the extension fallback must work on plain paths too, with no resolver
    // set.
    EXPECT_GT(player.playEffect(folder.file("x.mp3")), 0);
    EXPECT_EQ(player.record().effects.at(0).path, folder.file("x.wav"));
}

}  // namespace
