// Speech: reads texts aloud, for players who want the words on screen spoken. A text is plain
// text in a language ("ja"), never markup: it reaches the voice as data. A new text replaces
// the one being said (or follows it, for the parts of one announcement), and hush() silences
// everything at once. Saying never waits: voices speak on a thread of their own.
//
// The voice is chosen on first use: speech-dispatcher when its daemon is running and answers
// (it is never started on the player's behalf), else libespeak-ng with the language's voice,
// mixed into the game's own sound output (the audio player's speech feed), else silence. One line
// on stderr names the voice, or why nothing speaks. A daemon that stops answering in time, goes
// away or answers garbage loses its voice: the next text goes to espeak-ng (or silence), with one
// line on stderr saying why.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// How a new text meets what is being said.
enum class SpeechTiming {
    Replace,  // stops what is said and drops what waits, then says the text
    After,    // says the text after everything already asked for
};

// One way of speaking.
class SpeechVoice {
  public:
    virtual ~SpeechVoice() = default;
    // Who speaks, for the log ("speech-dispatcher", "espeak-ng").
    virtual std::string name() const = 0;
    // Asks for the text to be said; returns at once. An empty text with Replace only silences.
    virtual void say(const std::string& text, const std::string& language,
                     SpeechTiming timing) = 0;
    // Stops what is said and drops what waits.
    virtual void hush() = 0;
    // Why the voice can no longer speak (a daemon gone or gone wrong); empty while it can.
    // Asked from the game's thread.
    virtual std::string lostReason() const { return {}; }
};

// How long the daemon may take to answer a command before its voice is given up.
inline constexpr std::chrono::milliseconds kDaemonReplyDeadline{1000};

// The voice of a speech-dispatcher daemon that listens; null (with the reason) when none does.
// It connects on a thread of its own and gives up (lostReason()) when the daemon takes longer than
// `replyDeadline` to answer, closes, or answers what is not a reply.
std::unique_ptr<SpeechVoice> makeDispatcherVoice(std::chrono::milliseconds replyDeadline,
                                                 std::string& error);
// libespeak-ng through the audio player's speech feed, speaking `language` unless a text asks for
// another; null (with the reason) when the library's data, the language's voice or the game's
// sound output is missing.
std::unique_ptr<SpeechVoice> makeEspeakVoice(const std::string& language, std::string& error);

// A spoken text in memory: 16-bit mono samples.
struct SpeechSamples {
    int sampleRate = 0;
    std::vector<int16_t> samples;
};

// Synthesises the text with libespeak-ng into memory, at once (no sound device, no thread).
// False (with the reason) when the library's data or the language's voice is missing.
bool synthesiseSpeech(const std::string& text, const std::string& language, SpeechSamples& out,
                      std::string& error);

// What libespeak-ng would say for the text, as its phoneme names (a language it switches to for
// some letters shows as "(en)" ...): for checks that a text is read as intended.
bool speechPhonemes(const std::string& text, const std::string& language, std::string& phonemes,
                    std::string& error);

// A voice that synthesises each text into memory as it is asked for (libespeak-ng): what a
// player would hear, for tests. A replacing text or hush() starts the buffer afresh.
class SpeechBufferVoice final : public SpeechVoice {
  public:
    std::string name() const override { return "espeak-ng buffer"; }
    void say(const std::string& text, const std::string& language, SpeechTiming timing) override;
    void hush() override;

    const SpeechSamples& spoken() const { return spoken_; }
    const std::string& lastError() const { return lastError_; }

  private:
    SpeechSamples spoken_;
    std::string lastError_;
};

class Speech {
  public:
    Speech();
    ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    static Speech& instance();

    // Picks the voice (speech-dispatcher, else espeak-ng for `language`, else silence) and
    // names it on stderr; a voice in use is let go first.
    void start(const std::string& language);
    // Speaks through this voice from now on (tests, headless runs); null is silence.
    void useVoice(std::unique_ptr<SpeechVoice> voice);
    // How long a daemon may take to answer (kDaemonReplyDeadline unless tests set another); for
    // the voices started after the call.
    void setDaemonReplyDeadline(std::chrono::milliseconds deadline);

    // Says the text; the first call starts the service for the text's language.
    void say(const std::string& text, const std::string& language,
             SpeechTiming timing = SpeechTiming::Replace);
    void hush();
    // Whether anything speaks (starts the service for `language` when it has not started).
    bool isAvailable(const std::string& language);
    // The name of the voice in use; empty before start and when silent.
    std::string voiceName() const;

    // Silences and lets the voice go (the host calls it at exit); a later call starts again.
    void shutdown();

  private:
    // A voice that was lost gives way to espeak-ng, else to silence, with one line on stderr.
    void replaceLostVoice();

    std::unique_ptr<SpeechVoice> voice_;
    bool started_ = false;
    std::string language_;  // of the start, for the voice that takes a lost one's place
    std::chrono::milliseconds daemonReplyDeadline_ = kDaemonReplyDeadline;
};

}  // namespace engine
