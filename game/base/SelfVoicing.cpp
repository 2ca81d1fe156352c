// Self-voicing: the setting in the store and what is said through the engine's speech service.
#include "game/base/SelfVoicing.h"

#include <initializer_list>
#include <vector>

#include "engine/core/stage.h"
#include "engine/services/persistent_store.h"
#include "engine/services/speech.h"
#include "game/base/GameWords.h"
#include "game/state/AccessOptions.h"

namespace self_voicing {
namespace {

// The parts said one after the other, the first replacing what is being said; empty parts are
// left out.
template <typename Parts>
void sayParts(const Parts& parts) {
    engine::SpeechTiming timing = engine::SpeechTiming::Replace;
    for (const std::string& part : parts) {
        // Only a part that is really said moves the timing on to After. With {"", "Hello"} the
        // empty speaker is skipped and "Hello" still goes out with Replace; when every part is
        // empty, speech under way is not replaced.
        if (part.empty()) continue;
        engine::Speech::instance().say(part, kLanguage, timing);
        timing = engine::SpeechTiming::After;
    }
}

}  // namespace

bool isOn() {
    // Read from the store on each call, so a change holds from the next text on.
    return engine::PersistentStore::instance().getBool(access_options::kSelfVoicingKey, false);
}

void setOn(bool on) {
    // Stored before the event is posted, so a listener that calls isOn() reads the new value. The
    // announcement bypasses the isOn() check of the say functions, which would drop it when
    // turning off.
    engine::PersistentStore::instance().setBool(access_options::kSelfVoicingKey, on);
    engine::Speech::instance().say(announcement(on), kLanguage);
    engine::Stage::instance().events().post(access_options::kEventSelfVoicingChanged);
}

bool toggle() {
    const bool on = !isOn();
    setOn(on);
    return on;
}

std::string announcement(bool on) {
    return game_words::word(on ? kOnAnnouncement : kOffAnnouncement);
}

std::string changeNotice(bool on) {
    std::string notice = announcement(on);
    // The voice is looked for only when `on` is true, so the off notice stays the bare
    // announcement.
    if (on && !engine::Speech::instance().isAvailable(kLanguage)) notice += game_words::word(kNoVoiceNote);
    return notice;
}

void sayLine(const std::string& speaker, const std::string& text) {
    if (isOn()) sayParts(std::initializer_list<std::string>{speaker, text});
}

void sayChoice(const std::string& question, const std::string& first, const std::string& second) {
    if (isOn()) sayParts(std::initializer_list<std::string>{question, first, second});
}

void sayWords(const std::string& words) {
    if (isOn()) sayParts(std::initializer_list<std::string>{words});
}

void sayAll(const std::vector<std::string>& parts) {
    if (isOn()) sayParts(parts);
}

}  // namespace self_voicing
