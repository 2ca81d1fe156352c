// Speech through a running speech-dispatcher daemon (libspeechd). The connection is opened
// without starting a daemon; every call on it is made from the voice's queue thread, since each
// waits for the daemon's answer.
#include <libspeechd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "engine/services/speech.h"
#include "engine/services/speech_queue.h"

namespace engine {
namespace {

constexpr const char* kClientName = "hollowbright";
constexpr const char* kConnectionName = "texts";

class DispatcherVoice final : public SpeechVoice {
  public:
    explicit DispatcherVoice(SPDConnection* connection)
        : connection_(connection),
          queue_(std::make_unique<SpeechQueue>(
              [this](const SpeechQueue::Utterance& u, const SpeechQueue::StillWanted& wanted) {
                  speak(u, wanted);
              })) {}

    ~DispatcherVoice() override {
        queue_.reset();  // the thread ends before the connection goes
        spd_cancel(connection_);
        spd_close(connection_);
    }

    std::string name() const override { return "speech-dispatcher"; }

    void say(const std::string& text, const std::string& language, SpeechTiming timing) override {
        queue_->push({text, language, timing == SpeechTiming::Replace});
    }

    void hush() override { say({}, {}, SpeechTiming::Replace); }

  private:
    // On the queue's thread.
    void speak(const SpeechQueue::Utterance& utterance, const SpeechQueue::StillWanted& wanted) {
        if (utterance.replaces) spd_cancel(connection_);
        if (utterance.text.empty() || !wanted()) return;
        if (!utterance.language.empty() && utterance.language != language_) {
            if (spd_set_language(connection_, utterance.language.c_str()) == 0)
                language_ = utterance.language;
        }
        // A text message, plain text: the library escapes what the protocol would read itself.
        if (spd_say(connection_, SPD_TEXT, utterance.text.c_str()) < 0 && !refusalReported_) {
            refusalReported_ = true;
            std::cerr << "speech: speech-dispatcher refused a text (is the daemon still running?)\n";
        }
    }

    SPDConnection* connection_;
    std::string language_;          // the queue thread's own
    bool refusalReported_ = false;  // the queue thread's own
    std::unique_ptr<SpeechQueue> queue_;
};

// Whether something listens on the daemon's unix socket: the usual case of no daemon is told
// without asking the library to connect.
bool listensOn(const std::string& socketPath) {
    sockaddr_un address{};
    if (socketPath.empty() || socketPath.size() >= sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const bool listening =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(probe);
    return listening;
}

struct AddressFree {
    void operator()(SPDConnectionAddress* address) const { SPDConnectionAddress__free(address); }
};

}  // namespace

std::unique_ptr<SpeechVoice> makeDispatcherVoice(std::string& error) {
    char* reason = nullptr;
    // The daemon's address: $SPEECHD_ADDRESS, else its socket in the runtime folder.
    std::unique_ptr<SPDConnectionAddress, AddressFree> address(spd_get_default_address(&reason));
    if (!address) {
        error = reason != nullptr ? reason : "no speech-dispatcher address";
        std::free(reason);
        return nullptr;
    }
    std::free(reason);
    reason = nullptr;
    if (address->method == SPD_METHOD_UNIX_SOCKET &&
        !listensOn(address->unix_socket_name != nullptr ? address->unix_socket_name : "")) {
        error = std::string("no speech-dispatcher daemon listens on ") +
                (address->unix_socket_name != nullptr ? address->unix_socket_name : "its socket");
        return nullptr;
    }
    // libspeechd writes to the daemon's socket with plain write(): a daemon that goes away would
    // end the process with SIGPIPE. A closed peer must only end the voice.
    std::signal(SIGPIPE, SIG_IGN);
    // Never started on the player's behalf (autospawn off): a daemon that is not running is
    // simply not used.
    SPDConnection* connection = spd_open2(kClientName, kConnectionName, nullptr, SPD_MODE_SINGLE,
                                          address.get(), 0, &reason);
    if (connection == nullptr) {
        error = reason != nullptr ? reason : "no speech-dispatcher daemon answers";
        std::free(reason);
        return nullptr;
    }
    std::free(reason);
    if (spd_set_data_mode(connection, SPD_DATA_TEXT) != 0) {
        spd_close(connection);
        error = "speech-dispatcher refused plain text";
        return nullptr;
    }
    return std::make_unique<DispatcherVoice>(connection);
}

}  // namespace engine
