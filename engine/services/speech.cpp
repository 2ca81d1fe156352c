// The speech service: picks a voice on first use and passes texts on to it.
#include "engine/services/speech.h"

#include <iostream>

namespace engine {

// Holds at most one voice and hands each text to it. say() and isAvailable() start the service on
// first use, then check whether the voice has been lost before relying on it. started_ is kept
// apart from voice_, so a start that found no voice is not repeated for every text until
// shutdown() clears it.
Speech::Speech() = default;
Speech::~Speech() = default;

Speech& Speech::instance() {
    static Speech speech;
    return speech;
}

void Speech::start(const std::string& language) {
    shutdown();
    started_ = true;
    language_ = language;
    std::string dispatcherError;
    // Named on stderr by the voice itself once the daemon has answered.
    voice_ = makeDispatcherVoice(daemonReplyDeadline_, dispatcherError);
    if (voice_) return;
    std::string espeakError;
    voice_ = makeEspeakVoice(language, espeakError);
    if (voice_) {
        std::cerr << "speech: reading aloud with espeak-ng (speech-dispatcher: " + dispatcherError +
                         ")\n";
        return;
    }
    std::cerr << "speech: nothing can read aloud, staying silent (speech-dispatcher: " +
                     dispatcherError + "; espeak-ng: " + espeakError + ")\n";
}

// Tries only espeak-ng; the daemon gets another chance only through a new start().
void Speech::replaceLostVoice() {
    if (!voice_) return;
    const std::string reason = voice_->lostReason();
    if (reason.empty()) return;
    const std::string lost = voice_->name();
    // The name and the reason are copied before this because the voice is destroyed here, ahead of
    // making its replacement.
    voice_.reset();
    std::string espeakError;
    voice_ = makeEspeakVoice(language_, espeakError);
    if (voice_) {
        std::cerr << "speech: " + lost + " is no longer used (" + reason +
                         "), reading aloud with espeak-ng\n";
        return;
    }
    std::cerr << "speech: " + lost + " is no longer used (" + reason +
                     "), nothing else can read aloud, staying silent (espeak-ng: " + espeakError +
                     ")\n";
}

void Speech::useVoice(std::unique_ptr<SpeechVoice> voice) {
    shutdown();
    // Set after shutdown(), which clears it; a null voice then stays silent instead of making the
    // next say() choose one.
    started_ = true;
    voice_ = std::move(voice);
}

void Speech::setDaemonReplyDeadline(std::chrono::milliseconds deadline) {
    daemonReplyDeadline_ = deadline;
}

void Speech::say(const std::string& text, const std::string& language, SpeechTiming timing) {
    if (!started_) start(language);
    replaceLostVoice();
    if (voice_) voice_->say(text, language, timing);
}

// Does not start the service: before a start there is nothing to silence.
void Speech::hush() {
    replaceLostVoice();
    if (voice_) voice_->hush();
}

bool Speech::isAvailable(const std::string& language) {
    if (!started_) start(language);
    replaceLostVoice();
    return voice_ != nullptr;
}

std::string Speech::voiceName() const {
    return voice_ ? voice_->name() : std::string();
}

void Speech::shutdown() {
    if (voice_) voice_->hush();
    voice_.reset();
    started_ = false;
}

}  // namespace engine
