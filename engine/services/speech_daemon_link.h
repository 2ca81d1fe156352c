// SpeechDaemonLink: a small client of speech-dispatcher's text protocol (commands and replies of
// CR-LF lines, a reply being lines "NNN-..." ended by a line "NNN ..."). Every wait has a
// deadline and every write is made without SIGPIPE, so a daemon that is silent, slow, closes its
// end or answers garbage only ends the link: it never holds a thread for long nor ends the
// process. One thread uses the link; interrupt() may be called from any other to end every wait
// at once.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace engine {

// Where the daemon listens: $SPEECHD_ADDRESS ("unix_socket:PATH" or "inet_socket:HOST:PORT"),
// else its socket in the user's runtime folder.
struct SpeechDaemonAddress {
    enum class Kind { UnixSocket, InetSocket };
    Kind kind = Kind::UnixSocket;
    std::string path;  // of the unix socket
    std::string host;  // a numeric address ("localhost" is read as 127.0.0.1)
    int port = 6560;
};

// The address the environment gives; false (with the reason) when it cannot be read.
bool speechDaemonAddress(SpeechDaemonAddress& out, std::string& error);

// Whether something may listen there, told at once and without blocking: false for a unix socket
// nobody listens on (the usual case of no daemon), true otherwise.
bool speechDaemonMayListen(const SpeechDaemonAddress& address);

class SpeechDaemonLink {
  public:
    enum class Result {
        Done,     // the daemon answered with success
        Refused,  // the daemon answered with an error reply; the link still works
        Broken,   // no answer in time, the link closed, a reply that is not one, or interrupted
    };

    explicit SpeechDaemonLink(std::chrono::milliseconds replyDeadline);
    ~SpeechDaemonLink();
    SpeechDaemonLink(const SpeechDaemonLink&) = delete;
    SpeechDaemonLink& operator=(const SpeechDaemonLink&) = delete;

    // Connects within the deadline.
    Result connect(const SpeechDaemonAddress& address, std::string& error);
    // Sends one command line (without its line end) and reads its reply.
    Result command(std::string_view line, std::string& error);
    // Sends a text to be spoken as the protocol's data block (its line ends made CR-LF, a line
    // starting with a dot given a second one) and reads the daemon's replies.
    Result speak(std::string_view text, std::string& error);
    // Sends the lines without waiting for anything (at the end, to let the daemon go); what
    // cannot be sent at once is dropped.
    void sendWithoutWaiting(std::string_view lines);

    // From any thread: the wait in progress and every later one end at once as Broken.
    void interrupt();

  private:
    using Deadline = std::chrono::steady_clock::time_point;
    Deadline deadline() const;
    Result sendAll(std::string_view bytes, Deadline until, std::string& error);
    Result readReply(Deadline until, std::string& error);
    Result readLine(std::string& line, Deadline until, std::string& error);
    // Waits until the socket is ready for `events` (poll's), or the deadline, or interrupt().
    Result waitFor(short events, Deadline until, std::string& error);
    Result connectUnix(const std::string& path, std::string& error);
    Result connectInet(const std::string& host, int port, std::string& error);
    Result finishConnect(Deadline until, std::string& error);

    const std::chrono::milliseconds replyDeadline_;
    int socket_ = -1;
    int wake_ = -1;        // an eventfd that interrupt() makes readable
    std::string received_;  // bytes read past the last line
};

}  // namespace engine
