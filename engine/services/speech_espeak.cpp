// Speech through libespeak-ng: synthesis into memory (the buffer voice and synthesiseSpeech) and
// the playing voice, which synthesises on its queue's thread and hands the samples to the game's
// own sound output (the audio player's speech feed, mixed over the music on the one device the
// game holds: where only one device can be open, a device of the voice's own would stay
// silent). libespeak-ng keeps one global synthesiser, so every use of it holds
// one lock; it is set up once, in synchronous mode (the samples come back through a call-back,
// nothing is played by the library itself).
#include <espeak-ng/speak_lib.h>

#include <functional>
#include <iostream>
#include <memory>
#include <mutex>

#include "engine/services/audio_player.h"
#include "engine/services/sample_feed.h"
#include "engine/services/speech.h"
#include "engine/services/speech_queue.h"
#include "engine/services/speech_reading.h"

namespace engine {
namespace {

// Milliseconds of sound per call-back: how soon a replaced text stops being synthesised.
constexpr int kChunkMilliseconds = 100;

// Takes a chunk of samples; false stops the synthesis.
using SampleSink = std::function<bool(const int16_t* samples, int count)>;

struct EspeakState {
    std::mutex mutex;
    bool tried = false;
    int sampleRate = 0;  // 0 when the library could not be set up
    std::string setUpError;
    std::string language;  // of the voice selected last
    const SampleSink* sink = nullptr;
};

EspeakState& espeak() {
    static EspeakState state;
    return state;
}

int takeSamples(short* samples, int count, espeak_EVENT* /*events*/) {
    const SampleSink* sink = espeak().sink;
    if (samples == nullptr || count <= 0 || sink == nullptr) return 0;
    return (*sink)(samples, count) ? 0 : 1;
}

// With the lock held: sets the library up once; its sample rate, or 0.
int setUpLocked(std::string& error) {
    EspeakState& state = espeak();
    if (!state.tried) {
        state.tried = true;
        // Without DONT_EXIT the library ends the program when its data is missing.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kChunkMilliseconds, nullptr,
                                           espeakINITIALIZE_DONT_EXIT);
        if (rate > 0) {
            state.sampleRate = rate;
            espeak_SetSynthCallback(takeSamples);
        } else {
            state.setUpError = "libespeak-ng could not be set up (is espeak-ng-data installed?)";
        }
    }
    if (state.sampleRate == 0) error = state.setUpError;
    return state.sampleRate;
}

// With the lock held: the voice of the language ("ja", or "ja-JP" read as "ja").
bool selectVoiceLocked(const std::string& language, std::string& error) {
    EspeakState& state = espeak();
    if (language == state.language) return true;
    const std::string primary = language.substr(0, language.find_first_of("-_"));
    for (const std::string& name : {language, primary}) {
        if (!name.empty() && espeak_SetVoiceByName(name.c_str()) == EE_OK) {
            state.language = language;
            return true;
        }
    }
    state.language.clear();
    error = "espeak-ng has no voice for the language \"" + language + "\"";
    return false;
}

// The text as the voice of the language should read it: for Japanese, which the voice reads
// only in kana, kanji are given their readings.
std::string spokenText(const std::string& text, const std::string& language) {
    return isJapaneseLanguage(language) ? japaneseReading(text) : text;
}

// Says on stderr, when the voice is made, that kanji will not be read.
void reportMissingReadings(const std::string& language) {
    if (!isJapaneseLanguage(language)) return;
    std::string error;
    japaneseReading({}, &error);
    if (!error.empty()) std::cerr << "speech: " + error + "; kanji are not read\n";
}

// With the lock held: synthesises the text, handing its samples to the sink as they come.
bool synthesiseLocked(const std::string& text, const std::string& language,
                      const SampleSink& sink, std::string& error) {
    if (setUpLocked(error) == 0 || !selectVoiceLocked(language, error)) return false;
    if (text.empty()) return true;
    EspeakState& state = espeak();
    state.sink = &sink;
    const std::string spoken = spokenText(text, language);
    // Plain UTF-8 text: neither markup nor phoneme codes are read from it.
    const espeak_ERROR result = espeak_Synth(spoken.c_str(), spoken.size() + 1, 0, POS_CHARACTER,
                                             0, espeakCHARS_UTF8, nullptr, nullptr);
    state.sink = nullptr;
    if (result != EE_OK) {
        error = "espeak-ng could not synthesise a text";
        return false;
    }
    return true;
}

// Prints a voice's failure once for each different reason, so a missing voice is one line.
void reportOnce(std::string& lastReported, const std::string& error) {
    if (error == lastReported) return;
    lastReported = error;
    std::cerr << "speech: " + error + "\n";
}

class EspeakVoice final : public SpeechVoice {
  public:
    EspeakVoice(int sampleRate, std::shared_ptr<SampleFeed> feed, std::string language)
        : sampleRate_(sampleRate), language_(std::move(language)), feed_(std::move(feed)),
          queue_(std::make_unique<SpeechQueue>(
              [this](const SpeechQueue::Utterance& u, const SpeechQueue::StillWanted& wanted) {
                  speak(u, wanted);
              })) {}

    ~EspeakVoice() override {
        queue_.reset();  // the thread ends before the feed is let go
        if (feed_) feed_->clear();
    }

    std::string name() const override { return "espeak-ng"; }

    void say(const std::string& text, const std::string& language, SpeechTiming timing) override {
        // Asked on the game's thread for every text: the sound output may have been started
        // afresh (or silently) since. Silencing asks nothing, so it never starts the output.
        std::shared_ptr<SampleFeed> feed;
        if (!text.empty()) feed = AudioPlayer::instance().speechFeed(sampleRate_);
        // Under the sound lock, so no chunk of the replaced text is fed after the clearing.
        std::lock_guard lock(soundMutex_);
        if (!text.empty() && feed != feed_) {
            if (feed_) feed_->clear();
            feed_ = std::move(feed);
        }
        const bool replaces = timing == SpeechTiming::Replace;
        queue_->push({text, language.empty() ? language_ : language, replaces});
        if (replaces && feed_) feed_->clear();
    }

    void hush() override { say({}, {}, SpeechTiming::Replace); }

  private:
    // On the queue's thread: synthesis only; the sound output takes the samples at its pace.
    void speak(const SpeechQueue::Utterance& utterance, const SpeechQueue::StillWanted& wanted) {
        if (utterance.text.empty()) return;
        const SampleSink sink = [this, &wanted](const int16_t* samples, int count) {
            std::lock_guard lock(soundMutex_);
            return wanted() && feed_ && feed_->write(samples, count);
        };
        std::string error;
        {
            std::lock_guard lock(espeak().mutex);
            if (!synthesiseLocked(utterance.text, utterance.language, sink, error))
                reportOnce(lastError_, error);
        }
        std::lock_guard lock(soundMutex_);
        if (wanted() && feed_) feed_->finishText();
    }

    const int sampleRate_;
    std::string language_;
    std::mutex soundMutex_;
    std::shared_ptr<SampleFeed> feed_;  // under soundMutex_
    std::string lastError_;             // the queue's thread's own
    std::unique_ptr<SpeechQueue> queue_;
};

}  // namespace

bool synthesiseSpeech(const std::string& text, const std::string& language, SpeechSamples& out,
                      std::string& error) {
    out = {};
    std::lock_guard lock(espeak().mutex);
    const SampleSink sink = [&out](const int16_t* samples, int count) {
        out.samples.insert(out.samples.end(), samples, samples + count);
        return true;
    };
    if (!synthesiseLocked(text, language, sink, error)) return false;
    out.sampleRate = espeak().sampleRate;
    return true;
}

bool speechPhonemes(const std::string& text, const std::string& language, std::string& phonemes,
                    std::string& error) {
    phonemes.clear();
    std::lock_guard lock(espeak().mutex);
    if (setUpLocked(error) == 0 || !selectVoiceLocked(language, error)) return false;
    const std::string spoken = spokenText(text, language);
    const void* next = spoken.c_str();
    // One clause a call, until the library has read the whole text.
    while (next != nullptr) {
        const char* clause = espeak_TextToPhonemes(&next, espeakCHARS_UTF8, 0);
        if (clause == nullptr) break;
        if (!phonemes.empty()) phonemes += ' ';
        phonemes += clause;
    }
    return true;
}

void SpeechBufferVoice::say(const std::string& text, const std::string& language,
                            SpeechTiming timing) {
    if (timing == SpeechTiming::Replace) spoken_ = {};
    SpeechSamples more;
    if (!synthesiseSpeech(text, language, more, lastError_)) return;
    lastError_.clear();
    spoken_.sampleRate = more.sampleRate;
    spoken_.samples.insert(spoken_.samples.end(), more.samples.begin(), more.samples.end());
}

void SpeechBufferVoice::hush() {
    spoken_ = {};
}

std::unique_ptr<SpeechVoice> makeEspeakVoice(const std::string& language, std::string& error) {
    int rate = 0;
    {
        std::lock_guard lock(espeak().mutex);
        rate = setUpLocked(error);
        if (rate == 0 || !selectVoiceLocked(language, error)) return nullptr;
    }
    std::shared_ptr<SampleFeed> feed = AudioPlayer::instance().speechFeed(rate);
    if (!feed) {
        error = "the game has no sound output";
        return nullptr;
    }
    reportMissingReadings(language);
    return std::make_unique<EspeakVoice>(rate, std::move(feed), language);
}

}  // namespace engine
