// Sound synthesis: note names, the WAVE layout, recipe errors.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/sounds/synth.h"

namespace {

// Checks sound making from the smallest part to the whole: note names to frequencies, samples to
// the bytes of a WAVE file, and recipe lines to samples. A recipe passes through two stages,
// parseSoundRecipe and then synthesize, and either may refuse it with a text that says why.
TEST(SoundSynth, NoteNamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* note;
        double hz;
    };
    // Each semitone is a factor of 2^(1/12) from A4: C4 lies nine below, so 440 * 2^(-9/12) =
    // 261.626. A name that can't be read, or an octave out of range, gives 0 rather than an error.
    const Case cases[] = {{"A4", 440.0},    {"A3", 220.0},    {"C4", 261.626},
                          {"C#5", 554.365}, {"Bb3", 233.082}, {"H4", 0},
                          {"A", 0},         {"A9", 0},        {"C4x", 0}};
    for (const Case& c : cases) EXPECT_NEAR(sounds::noteFrequency(c.note), c.hz, 0.01) << c.note;
}

TEST(SoundSynth, WaveFileHeaderDescribesTheSamples) {
    std::vector<int16_t> samples = {0, 1000, -1000};
    std::string wav = sounds::wavFile(samples);
    // A 44-byte header, then three samples of two bytes each.
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    uint32_t riffSize = 0, rate = 0, dataSize = 0;
    std::memcpy(&riffSize, wav.data() + 4, 4);
    std::memcpy(&rate, wav.data() + 24, 4);
    std::memcpy(&dataSize, wav.data() + 40, 4);
    // The RIFF size leaves out the first 8 bytes, the tag and the size field itself: 50 - 8 = 42.
    EXPECT_EQ(riffSize, 42u);
    EXPECT_EQ(rate, uint32_t(sounds::kSampleRate));
    EXPECT_EQ(dataSize, 6u);
    int16_t second = 0;
    // Samples start at byte 44, so the second one is at 46.
    std::memcpy(&second, wav.data() + 46, 2);
    EXPECT_EQ(second, 1000);
}

TEST(SoundSynth, EveryKindMakesSoundOfTheRecipesLength) {
    sounds::SoundRecipeResult r = sounds::parseSoundRecipe(
        "a.mp3\tmusic\t2\tbpm=120 notes=A3,-,C4\n"
        "b.mp3\ttone\t0.5\tfreq=800 to=400\n"
        "c.mp3\tbell\t1\n"
        "d.mp3\tnoise\t1\tbursts=3\n"
        "e.mp3\tbuzz\t1\tpulses=2\n");
    ASSERT_TRUE(r.errors.empty());
    ASSERT_EQ(r.sounds.size(), 5u);
    for (const sounds::SoundRecipe& sound : r.sounds) {
        std::vector<int16_t> samples;
        std::string error;
        ASSERT_TRUE(sounds::synthesize(sound, samples, error)) << sound.file << ": " << error;
        // The cast drops any part of a sample, so 0.5 s must give half of kSampleRate, rounded
        // down.
        EXPECT_EQ(samples.size(), size_t(sound.seconds * sounds::kSampleRate)) << sound.file;
        int16_t loudest = 0;
        for (int16_t s : samples) loudest = std::max<int16_t>(loudest, int16_t(std::abs(s)));
        // The right length alone would also pass for silence, so a clearly audible peak is asked
        // for.
        EXPECT_GT(loudest, 1000) << sound.file;
    }
}

TEST(SoundSynth, BadRecipesAreRefusedWithAReason) {
    struct Case {
        const char* line;
        const char* error;  // from the table reader, or else from the synthesis
    };
    const Case cases[] = {
        {"a.mp3\ttone", "expected file"},
        {"../a.mp3\ttone\t1", "may not contain a path"},
        {"a.mp3\ttone\t0", "seconds must be"},
        {"a.mp3\ttone\t99", "seconds must be"},
        {"a.mp3\ttone\t1\tfreq", "key=value"},
        {"a.mp3\tsiren\t1", "unknown kind"},
        {"a.mp3\ttone\t1\tfreq=high", "not a number"},
        {"a.mp3\tmusic\t1\tnotes=A4,X9", "unknown note"},
        {"a.mp3\tmusic\t1\tbpm=90", "needs notes"},
        // A tempo whose eighth note is shorter than a sample would never move on, and one
        // near zero has no note length at all.
        {"a.mp3\tmusic\t1\tbpm=100000000 notes=A4", "bpm of 1 to 1000"},
        {"a.mp3\tmusic\t1\tbpm=1e-300 notes=A4", "bpm of 1 to 1000"},
        {"a.mp3\tmusic\t1\tbpm=0 notes=A4", "bpm of 1 to 1000"},
    };
    for (const Case& c : cases) {
        sounds::SoundRecipeResult r = sounds::parseSoundRecipe(std::string(c.line) + "\n");
        std::string error = r.errors.empty() ? std::string() : r.errors[0];
        // The reader passes lines whose fault lies in what the values mean, such as an unknown
        // kind. Those must then fail in synthesize, which fills in the same error string.
        if (error.empty()) {
            ASSERT_EQ(r.sounds.size(), 1u) << c.line;
            std::vector<int16_t> samples;
            EXPECT_FALSE(sounds::synthesize(r.sounds[0], samples, error)) << c.line;
        }
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " gave: " << error;
    }
}

}  // namespace
