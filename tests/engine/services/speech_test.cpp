// Speech: libespeak-ng's Japanese voice synthesised into memory, the choice of voice when no
// speech-dispatcher daemon runs, and the playing voice's thread under replacing texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/speech.h"

namespace engine {
namespace {

constexpr const char* kLine = "森の奥で、誰かがヒカルを呼んでいる。";

TEST(SpeechBuffer, AJapaneseTextBecomesSoundAndReplacingOrHushingStartsAfresh) {
    SpeechBufferVoice voice;
    voice.say(kLine, "ja", SpeechTiming::Replace);
    ASSERT_TRUE(voice.lastError().empty()) << voice.lastError();
    EXPECT_GT(voice.spoken().sampleRate, 0);
    const size_t line = voice.spoken().samples.size();
    EXPECT_GT(line, static_cast<size_t>(voice.spoken().sampleRate / 2)) << "at least half a second";

    voice.say("はい", "ja", SpeechTiming::After);
    const size_t both = voice.spoken().samples.size();
    EXPECT_GT(both, line) << "a following text is added";

    voice.say("はい", "ja", SpeechTiming::Replace);
    EXPECT_GT(voice.spoken().samples.size(), 0u);
    EXPECT_LT(voice.spoken().samples.size(), line) << "a replacing text starts afresh";

    voice.hush();
    EXPECT_TRUE(voice.spoken().samples.empty());
}

TEST(SpeechBuffer, MarkupInATextIsReadAsTextNotObeyed) {
    // A pause of ten seconds, were the text read as markup.
    std::string error;
    SpeechSamples marked;
    ASSERT_TRUE(synthesiseSpeech("<speak><break time=\"10s\"/>あ</speak>", "ja", marked, error))
        << error;
    EXPECT_LT(marked.samples.size(), static_cast<size_t>(marked.sampleRate) * 10);
}

TEST(SpeechBuffer, ALanguageWithoutAVoiceIsRefusedWithItsName) {
    SpeechBufferVoice voice;
    voice.say(kLine, "zz", SpeechTiming::Replace);
    EXPECT_TRUE(voice.spoken().samples.empty());
    EXPECT_NE(voice.lastError().find("\"zz\""), std::string::npos) << voice.lastError();
    // The voice of another language is still found afterwards.
    voice.say(kLine, "ja", SpeechTiming::Replace);
    EXPECT_FALSE(voice.spoken().samples.empty());
}

// Points libspeechd at a socket where no daemon listens.
class NoDaemon : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("hb-speech-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(folder_);
        socket_ = folder_ / "speechd.sock";
        ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket_.string()).c_str(), 1);
        // SDL's sound device that plays into nothing, on a machine without a sound card too.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    void TearDown() override {
        Speech::instance().shutdown();
        ::unsetenv("SPEECHD_ADDRESS");
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_, socket_;
};

TEST_F(NoDaemon, NoDispatcherVoiceIsMadeAndNoDaemonIsStarted) {
    std::string error;
    EXPECT_EQ(makeDispatcherVoice(error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(socket_)) << "a daemon was started";
}

TEST_F(NoDaemon, TheServiceSpeaksWithEspeakAndSurvivesTextsReplacedMidSentence) {
    Speech& speech = Speech::instance();
    ASSERT_TRUE(speech.isAvailable("ja"));
    EXPECT_EQ(speech.voiceName(), "espeak-ng");
    for (int i = 0; i < 20; ++i) {
        speech.say(kLine, "ja", SpeechTiming::Replace);
        speech.say(kLine, "ja", SpeechTiming::After);
    }
    speech.hush();
    speech.say(kLine, "ja");
    speech.shutdown();  // while it speaks: the thread ends, nothing is left behind
    EXPECT_EQ(speech.voiceName(), "");
}

TEST(SpeechService, WithoutAVoiceEverythingIsSilent) {
    Speech& speech = Speech::instance();
    speech.useVoice(nullptr);
    EXPECT_FALSE(speech.isAvailable("ja"));
    speech.say(kLine, "ja");
    speech.hush();
    speech.shutdown();
}

}  // namespace
}  // namespace engine
