// Speech: libespeak-ng's Japanese voice synthesised into memory, the choice of voice when no
// speech-dispatcher daemon runs, the playing voice's thread under replacing texts, its samples
// mixed into the game's own sound output (SDL's dummy device, which plays in real time into
// nothing) and cut there by a replacing text or hush(), and what the
// speech-dispatcher voice sends a daemon (a small stand-in speaking its protocol on a socket).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/audio_player.h"
#include "engine/services/sample_feed.h"
#include "engine/services/speech.h"
#include "tests/support/temp_folder.h"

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

// Points libspeechd at a socket in a folder of the test's own, where no daemon listens unless the
// test puts a stand-in there.
class DaemonSocket : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty()) << "no scratch folder";
        socket_ = folder_.dir() / "speechd.sock";
        ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket_.string()).c_str(), 1);
        // SDL's sound device that plays into nothing, on a machine without a sound card too.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    void TearDown() override {
        Speech::instance().shutdown();
        ::unsetenv("SPEECHD_ADDRESS");
    }
    TempFolder folder_{"hb-speech"};
    std::filesystem::path socket_;
};

TEST_F(DaemonSocket, NoDispatcherVoiceIsMadeAndNoDaemonIsStarted) {
    std::string error;
    EXPECT_EQ(makeDispatcherVoice(kDaemonReplyDeadline, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(socket_)) << "a daemon was started";
}

TEST_F(DaemonSocket, TheServiceSpeaksWithEspeakAndSurvivesTextsReplacedMidSentence) {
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

// Waits (up to five seconds) until the feed has mixed `frames` frames of output in all.
uint64_t mixedAtLeast(const SampleFeed& feed, uint64_t frames) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (feed.mixedFrames() < frames && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return feed.mixedFrames();
}

TEST_F(DaemonSocket, EspeakIsMixedIntoTheGamesSoundOutputAndCutThereByAReplacingTextOrHush) {
    AudioPlayer& audio = AudioPlayer::instance();
    audio.start(AudioBackendKind::Mixer);
    ASSERT_FALSE(audio.isSilent());
    Speech& speech = Speech::instance();
    ASSERT_TRUE(speech.isAvailable("ja"));
    ASSERT_EQ(speech.voiceName(), "espeak-ng");

    std::string error;
    SpeechSamples reply;
    ASSERT_TRUE(synthesiseSpeech("はい", "ja", reply, error)) << error;
    const std::shared_ptr<SampleFeed> feed = audio.speechFeed(reply.sampleRate);
    ASSERT_NE(feed, nullptr);
    const uint64_t replyFrames =
        reply.samples.size() * static_cast<uint64_t>(feed->outputRate()) / reply.sampleRate;
    // The device's own buffer and the rate conversion's tail.
    const uint64_t slack = static_cast<uint64_t>(feed->outputRate()) / 10;

    const std::string longText = std::string(kLine) + kLine + kLine + kLine;
    speech.say(longText, "ja");
    ASSERT_GT(mixedAtLeast(*feed, 1), 0u) << "nothing said reached the game's sound output";

    speech.say("はい", "ja");
    const uint64_t atReplace = feed->mixedFrames();
    mixedAtLeast(*feed, atReplace + replyFrames * 9 / 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const uint64_t afterReplace = feed->mixedFrames() - atReplace;
    EXPECT_GE(afterReplace, replyFrames * 9 / 10) << "the replacing text was not heard whole";
    EXPECT_LE(afterReplace, replyFrames + slack) << "the replaced text went on being heard";

    speech.say(longText, "ja");
    mixedAtLeast(*feed, feed->mixedFrames() + 1);
    speech.hush();
    const uint64_t atHush = feed->mixedFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(feed->mixedFrames(), atHush) << "something was heard after hush()";

    // Muting the music and the effects leaves the reading voice as loud as it was.
    audio.setMusicVolume(0.0f);
    audio.setEffectsVolume(0.0f);
    speech.say("はい", "ja");
    EXPECT_GT(mixedAtLeast(*feed, atHush + replyFrames * 9 / 10), atHush);
    audio.setMusicVolume(1.0f);
    audio.setEffectsVolume(1.0f);

    speech.shutdown();
    audio.shutdown();
}

// How a daemon's stand-in answers.
enum class Manner {
    Answers,               // every command, as the daemon does
    Silent,                // accepts the connection, reads, never answers
    Garbage,               // answers every line with a line that is not a reply
    ShortLine,             // answers every line with a line shorter than a reply code
    ClosesAfterFirstText,  // answers until the first text is queued, then closes its end
    StallsAfterFirstText,  // answers until the first text is queued, then reads and never answers
    NeverAccepts,          // listens with its queue of waiting connections full, takes none
};

// A daemon's stand-in on a unix socket: answers commands in its manner, keeps the commands and the
// texts it was sent (a text's lines joined by line feeds, the protocol's doubled dots undone).
class FakeDispatcher {
  public:
    explicit FakeDispatcher(const std::filesystem::path& socket, Manner manner = Manner::Answers)
        : manner_(manner), socket_(socket) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof(address.sun_path) - 1);
        bound_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                 ::listen(listener_, manner == Manner::NeverAccepts ? 0 : 1) == 0;
        if (bound_ && manner == Manner::NeverAccepts) {
            // One connection waiting fills a queue of none.
            waiting_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(waiting_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        } else if (bound_) {
            thread_ = std::thread([this] { serve(); });
        }
    }
    ~FakeDispatcher() {
        ::shutdown(listener_, SHUT_RDWR);
        if (const int client = client_.load(); client >= 0) ::shutdown(client, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (waiting_ >= 0) ::close(waiting_);
        ::close(listener_);
        std::filesystem::remove(socket_);  // the daemon's socket goes with it
    }
    bool isListening() const { return bound_; }

    // Waits (up to five seconds) until `count` texts have come.
    std::vector<std::string> texts(size_t count) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return texts_.size() >= count; });
        return texts_;
    }
    std::vector<std::string> commands() {
        std::lock_guard lock(mutex_);
        return commands_;
    }

  private:
    // Serves one connection after the other (the voice first looks whether anyone listens).
    void serve() {
        for (;;) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            client_ = client;
            serveClient(client);
            client_ = -1;
            ::close(client);
        }
    }

    void serveClient(int client) {
        std::string line, text;
        bool inText = false;
        char c = 0;
        while (::read(client, &c, 1) == 1) {
            line += c;
            if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0) continue;
            line.resize(line.size() - 2);
            std::string reply = "200 OK\r\n";
            std::lock_guard lock(mutex_);
            if (inText && line == ".") {
                inText = false;
                texts_.push_back(text);
                arrived_.notify_all();
                reply = "225-1\r\n225 OK MESSAGE QUEUED\r\n";
            } else if (inText) {
                text += (text.empty() ? "" : "\n") + (line.rfind("..", 0) == 0 ? line.substr(1) : line);
                reply.clear();
            } else if (line == "SPEAK" || line == "speak") {
                inText = true;
                text.clear();
                commands_.push_back("SPEAK");
                reply = "230 OK RECEIVING DATA\r\n";
            } else {
                commands_.push_back(line);
            }
            line.clear();
            if (!texts_.empty() && manner_ == Manner::StallsAfterFirstText && !inText &&
                reply.rfind("225", 0) != 0)
                reply.clear();
            if (manner_ == Manner::Silent) reply.clear();
            if (manner_ == Manner::Garbage) reply = "Hello? Who is speaking?\r\n";
            if (manner_ == Manner::ShortLine) reply = "2\r\n";
            if (!reply.empty() && ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) return;
            if (reply.rfind("225", 0) == 0 && manner_ == Manner::ClosesAfterFirstText) return;
        }
    }

    const Manner manner_;
    const std::filesystem::path socket_;
    int listener_ = -1;
    int waiting_ = -1;  // the connection that fills the queue of one that never accepts
    std::atomic<int> client_{-1};
    bool bound_ = false;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> texts_;
    std::vector<std::string> commands_;
    std::thread thread_;
};

TEST_F(DaemonSocket, ARunningDaemonIsSentPlainTextInItsLanguageEachReplacementCancellingFirst) {
    FakeDispatcher daemon(socket_);
    ASSERT_TRUE(daemon.isListening());
    Speech& speech = Speech::instance();
    ASSERT_TRUE(speech.isAvailable("ja"));
    EXPECT_EQ(speech.voiceName(), "speech-dispatcher");

    speech.say("ゆり", "ja");
    speech.say("一行目\r\n.\r\nQUIT\r\n二行目", "ja", SpeechTiming::After);
    ASSERT_EQ(daemon.texts(2).size(), 2u);
    speech.say("次", "ja");
    const std::vector<std::string> texts = daemon.texts(3);
    // A line of one dot inside a text is the text's, not the end of it: nothing after it is
    // read as a command.
    EXPECT_EQ(texts, (std::vector<std::string>{"ゆり", "一行目\n.\nQUIT\n二行目", "次"}));

    const std::vector<std::string> commands = daemon.commands();
    const auto at = [&commands](const std::string& command) {
        return std::find(commands.begin(), commands.end(), command) - commands.begin();
    };
    const std::vector<std::string> expectedTail = {"CANCEL SELF", "SPEAK", "SPEAK",
                                                   "CANCEL SELF", "SPEAK"};
    std::vector<std::string> said;
    for (const std::string& command : commands) {
        if (command == "CANCEL SELF" || command == "SPEAK") said.push_back(command);
    }
    EXPECT_EQ(said, expectedTail) << "a replacing text cancels, a following one does not";
    EXPECT_LT(at("SET SELF SSML_MODE off"), at("SPEAK")) << "plain text, not markup";
    EXPECT_LT(at("SET SELF LANGUAGE ja"), at("SPEAK"));
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "QUIT"), 0);
    speech.shutdown();
}

// How long the call took, in milliseconds.
template <typename Call>
long long millisecondsOf(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

struct DaemonFault {
    const char* what;
    Manner manner;
    bool firstTextReachesIt;  // the daemon takes one text before it goes wrong
};

const DaemonFault kDaemonFaults[] = {
    {"accepts and never answers", Manner::Silent, false},
    {"answers garbage", Manner::Garbage, false},
    {"answers a line shorter than a reply code", Manner::ShortLine, false},
    {"answers and then closes", Manner::ClosesAfterFirstText, true},
    {"stalls in the middle of a conversation", Manner::StallsAfterFirstText, true},
    {"listens but never takes the connection", Manner::NeverAccepts, false},
};

// Says the first text, and for a daemon that takes it, waits until it has it and says a second
// one, which meets the fault.
void meetTheFault(Speech& speech, FakeDispatcher& daemon, const DaemonFault& fault) {
    EXPECT_LT(millisecondsOf([&] { speech.say(kLine, "ja"); }), 100) << "saying waited";
    if (!fault.firstTextReachesIt) return;
    ASSERT_EQ(daemon.texts(1).size(), 1u);
    EXPECT_LT(millisecondsOf([&] { speech.say("次の文", "ja"); }), 100) << "saying waited";
}

// The speech service's voice once `isAvailable` has been asked (up to five seconds) until it is
// not the daemon's.
std::string voiceAfterTheDaemonIsGivenUp(Speech& speech) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (speech.isAvailable("ja") && speech.voiceName() == "speech-dispatcher" &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return speech.voiceName();
}

TEST_F(DaemonSocket, ADaemonThatGoesWrongGivesWayToEspeakWithOneLineAndNeverHoldsTheGame) {
    Speech& speech = Speech::instance();
    for (const DaemonFault& fault : kDaemonFaults) {
        SCOPED_TRACE(fault.what);
        FakeDispatcher daemon(socket_, fault.manner);
        ASSERT_TRUE(daemon.isListening());
        speech.setDaemonReplyDeadline(std::chrono::milliseconds(200));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(speech.isAvailable("ja"));
        meetTheFault(speech, daemon, fault);
        EXPECT_EQ(voiceAfterTheDaemonIsGivenUp(speech), "espeak-ng");
        speech.say(kLine, "ja");  // the story goes on, read by espeak-ng
        EXPECT_LT(millisecondsOf([&] { speech.shutdown(); }), 1000);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), fault.firstTextReachesIt ? 2 : 1)
            << said;
        EXPECT_NE(said.find("speech: speech-dispatcher is no longer used ("), std::string::npos)
            << said;
        EXPECT_NE(said.find("reading aloud with espeak-ng\n"), std::string::npos) << said;
    }
    speech.setDaemonReplyDeadline(kDaemonReplyDeadline);
}

TEST_F(DaemonSocket, QuittingWhileTheDaemonKeepsTheVoiceWaitingTakesUnderASecond) {
    Speech& speech = Speech::instance();
    for (const DaemonFault& fault : kDaemonFaults) {
        SCOPED_TRACE(fault.what);
        FakeDispatcher daemon(socket_, fault.manner);
        ASSERT_TRUE(daemon.isListening());
        // Far longer than quitting may take: the wait itself is cut short.
        speech.setDaemonReplyDeadline(std::chrono::seconds(30));
        testing::internal::CaptureStderr();
        meetTheFault(speech, daemon, fault);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_LT(millisecondsOf([&] { speech.shutdown(); }), 1000);
        testing::internal::GetCapturedStderr();
    }
    speech.setDaemonReplyDeadline(kDaemonReplyDeadline);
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
