// Speech through a running speech-dispatcher daemon, spoken to with our own client of its text
// protocol (SpeechDaemonLink). The connection is made and used only on the voice's queue
// thread, with a deadline on every reply: the game's thread never waits for the daemon. A daemon
// that stops answering in time, closes its end or answers what is not a reply loses the voice
// for good; the speech service then takes another (lostReason()).
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <memory>
#include <mutex>

#include "engine/services/speech.h"
#include "engine/services/speech_daemon_link.h"
#include "engine/services/speech_queue.h"

namespace engine {
namespace {

constexpr const char* kClientName = "hollowbright";
constexpr const char* kConnectionName = "texts";

// Whether the word may stand in a command line as it is: letters, digits, '-', '_' and '.'.
bool isPlainWord(const std::string& word) {
    if (word.empty()) return false;
    for (const char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}

// The login name, for the client name the daemon lists ("user" when it is not a plain word).
std::string userName() {
    const passwd* entry = ::getpwuid(::getuid());
    const std::string name = entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "";
    return isPlainWord(name) ? name : "user";
}

class DispatcherVoice final : public SpeechVoice {
  public:
    DispatcherVoice(SpeechDaemonAddress address, std::chrono::milliseconds replyDeadline)
        : address_(std::move(address)),
          link_(replyDeadline),
          queue_(std::make_unique<SpeechQueue>(
              [this](const SpeechQueue::Utterance& u, const SpeechQueue::StillWanted& wanted) {
                  speak(u, wanted);
              })) {
        // The connection is made at once, on the queue's thread.
        queue_->push({});
    }

    ~DispatcherVoice() override {
        link_.interrupt();  // any wait for the daemon ends now
        queue_.reset();     // the thread ends before the link goes
        if (connected_ && !lost_) link_.sendWithoutWaiting("CANCEL SELF\r\nQUIT\r\n");
    }

    std::string name() const override { return "speech-dispatcher"; }

    void say(const std::string& text, const std::string& language, SpeechTiming timing) override {
        if (lost_) return;
        queue_->push({text, language, timing == SpeechTiming::Replace});
    }

    void hush() override { say({}, {}, SpeechTiming::Replace); }

    std::string lostReason() const override {
        if (!lost_) return {};
        std::lock_guard lock(reasonMutex_);
        return reason_;
    }

  private:
    // On the queue's thread.
    void speak(const SpeechQueue::Utterance& utterance, const SpeechQueue::StillWanted& wanted) {
        if (lost_) return;
        if (!connected_ && !connect()) return;
        std::string error;
        if (utterance.replaces && !carryOut(link_.command("CANCEL SELF", error), error)) return;
        if (utterance.text.empty() || !wanted()) return;
        if (utterance.language != language_ && isPlainWord(utterance.language)) {
            const SpeechDaemonLink::Result set =
                link_.command("SET SELF LANGUAGE " + utterance.language, error);
            if (!carryOut(set, error)) return;
            if (set == SpeechDaemonLink::Result::Done) language_ = utterance.language;
        }
        const SpeechDaemonLink::Result said = link_.speak(utterance.text, error);
        if (!carryOut(said, error)) return;
        if (said == SpeechDaemonLink::Result::Refused && !refusalReported_) {
            refusalReported_ = true;
            std::cerr << "speech: speech-dispatcher refused a text (" + error + ")\n";
        }
    }

    // Connects and introduces the game: its name, and plain text rather than markup.
    bool connect() {
        std::string error;
        if (!carryOut(link_.connect(address_, error), error)) return false;
        const std::string clientName =
            "SET SELF CLIENT_NAME " + userName() + ":" + kClientName + ":" + kConnectionName;
        for (const std::string& line : {clientName, std::string("SET SELF SSML_MODE off")}) {
            const SpeechDaemonLink::Result result = link_.command(line, error);
            if (!carryOut(result, error)) return false;
            if (result == SpeechDaemonLink::Result::Refused) {
                lose("refused \"" + line + "\" (" + error + ")");
                return false;
            }
        }
        connected_ = true;
        std::cerr << "speech: reading aloud through speech-dispatcher\n";
        return true;
    }

    // Whether the link still works after a call; a broken one loses the voice.
    bool carryOut(SpeechDaemonLink::Result result, const std::string& error) {
        if (result != SpeechDaemonLink::Result::Broken) return true;
        lose(error);
        return false;
    }

    void lose(const std::string& reason) {
        {
            std::lock_guard lock(reasonMutex_);
            reason_ = reason;
        }
        lost_ = true;
    }

    const SpeechDaemonAddress address_;
    SpeechDaemonLink link_;
    bool connected_ = false;        // the queue thread's own
    std::string language_;          // the queue thread's own
    bool refusalReported_ = false;  // the queue thread's own
    std::atomic<bool> lost_{false};
    mutable std::mutex reasonMutex_;
    std::string reason_;  // under reasonMutex_
    std::unique_ptr<SpeechQueue> queue_;  // last: its thread starts once the rest is ready
};

}  // namespace

std::unique_ptr<SpeechVoice> makeDispatcherVoice(std::chrono::milliseconds replyDeadline,
                                                 std::string& error) {
    SpeechDaemonAddress address;
    if (!speechDaemonAddress(address, error)) return nullptr;
    // The usual case of no daemon is told at once; one is never started for the game.
    if (!speechDaemonMayListen(address)) {
        error = "no speech-dispatcher daemon listens on " + address.path;
        return nullptr;
    }
    return std::make_unique<DispatcherVoice>(std::move(address), replyDeadline);
}

}  // namespace engine
