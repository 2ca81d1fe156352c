// The speech service: picks a voice on first use and passes texts on to it.
#include "engine/services/speech.h"

#include <iostream>

namespace engine {

Speech::Speech() = default;
Speech::~Speech() = default;

Speech& Speech::instance() {
    static Speech speech;
    return speech;
}

void Speech::start(const std::string& language) {
    shutdown();
    // Must follow shutdown(), which resets the flag. Set before a voice is tried, so when both
    // fail the service counts as started and say() stays silent instead of probing again for each
    // text.
    started_ = true;
    std::string dispatcherError;
    voice_ = makeDispatcherVoice(dispatcherError);
    if (voice_) {
        std::cerr << "speech: reading aloud through speech-dispatcher\n";
        return;
    }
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

void Speech::useVoice(std::unique_ptr<SpeechVoice> voice) {
    shutdown();
    // Set even for a null voice; otherwise the next say() would call start() and replace the
    // chosen silence with a real voice.
    started_ = true;
    voice_ = std::move(voice);
}

void Speech::say(const std::string& text, const std::string& language, SpeechTiming timing) {
    if (!started_) start(language);
    if (voice_) voice_->say(text, language, timing);
}

void Speech::hush() {
    // Does not start the service: before a voice is picked there is nothing to silence.
    if (voice_) voice_->hush();
}

bool Speech::isAvailable(const std::string& language) {
    if (!started_) start(language);
    return voice_ != nullptr;
}

std::string Speech::voiceName() const {
    return voice_ ? voice_->name() : std::string();
}

void Speech::shutdown() {
    // Clearing started_ as well as the voice is what lets a later say() or isAvailable() pick
    // afresh; with no voice this is harmless to repeat.
    if (voice_) voice_->hush();
    voice_.reset();
    started_ = false;
}

}  // namespace engine
