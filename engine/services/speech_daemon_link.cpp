// The speech daemon's text protocol over a socket, every wait bounded by a deadline.
#include "engine/services/speech_daemon_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// A reply line longer than this, or a reply of more lines, is not the daemon's.
constexpr size_t kMaxReplyLine = 4096;
// Counted over the lines read for one reply, skipped event lines included, so a flood of short
// lines ends in an error and not an endless loop.
constexpr int kMaxReplyLines = 64;

// Reads errno, so it must be called before any other call can change it.
std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The reply code of a line "NNN-..." or "NNN ...", or -1 when it is not a reply line; `last`
// tells the final line ("NNN ...") from a continuation.
int replyCode(const std::string& line, bool& last) {
    // The first three characters must be digits for the sum below to be a code: "208 OK" gives 208
    // with `last` true, "208-OK" gives 208 with `last` false. On -1 `last` keeps the value it had.
    if (line.size() < 4) return -1;
    for (int i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9') return -1;
    }
    if (line[3] != ' ' && line[3] != '-') return -1;
    last = line[3] == ' ';
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

// The text as the protocol's data block: each line ended by CR-LF (a CR before a line feed is
// the line end's own), a line starting with a dot given another, then the ending line ".".
std::string dataBlock(std::string_view text) {
    // "a\n.b" becomes "a\r\n..b\r\n.\r\n". Without the doubled dot, a text line of a single dot
    // would end the block early and the rest of the text would be read as commands.
    std::string block;
    block.reserve(text.size() + 16);
    size_t start = 0;
    // The test is <= so that an empty text, or what follows a final line feed, still gives one
    // empty line: "" becomes "\r\n.\r\n". After the last line `start` is size + 1, which ends the
    // loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '.') block += '.';
        block += line;
        block += "\r\n";
        start = end + 1;
    }
    block += ".\r\n";
    return block;
}

// A variable that is set but empty counts as unset. With neither of them usable the path is empty,
// which speechDaemonAddress() turns into an error.
std::string defaultSocketPath() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime)
        return std::string(runtime) + "/speech-dispatcher/speechd.sock";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home)
        return std::string(home) + "/.cache/speech-dispatcher/speechd.sock";
    return {};
}

bool unixAddressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    // A path that fills sun_path is refused too, so at least one of the zeros written above stays
    // behind the copied bytes and ends the string.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

bool readInetAddress(std::string_view rest, SpeechDaemonAddress& out, std::string& error) {
    out.kind = SpeechDaemonAddress::Kind::InetSocket;
    out.host = "127.0.0.1";
    out.port = 6560;
    if (rest.empty()) return true;
    // The last colon parts host and port, because an IPv6 address has colons of its own:
    // "::1:6560" gives the host "::1" and the port 6560. Without a colon the whole text is the
    // host.
    const size_t colon = rest.rfind(':');
    std::string_view host = rest.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string port(rest.substr(colon + 1));
        char* end = nullptr;
        const long value = std::strtol(port.c_str(), &end, 10);
        // An empty port, trailing characters as in "65x", and values outside 1 to 65535 are
        // refused; the upper bound lets connectInet() narrow the port to 16 bits without loss.
        if (port.empty() || *end != '\0' || value <= 0 || value > 65535) {
            error = "SPEECHD_ADDRESS names no port in \"" + port + "\"";
            return false;
        }
        out.port = static_cast<int>(value);
    }
    if (!host.empty()) out.host = host == "localhost" ? "127.0.0.1" : std::string(host);
    // The parsed forms are thrown away, since this is just a check; connectInet() parses the host
    // again when it connects.
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, out.host.c_str(), &v4) != 1 &&
        inet_pton(AF_INET6, out.host.c_str(), &v6) != 1) {
        // A name would have to be looked up, which can take longer than any reply may.
        error = "SPEECHD_ADDRESS gives the host \"" + out.host + "\", not a numeric address";
        return false;
    }
    return true;
}

}  // namespace

bool speechDaemonAddress(SpeechDaemonAddress& out, std::string& error) {
    out = {};
    const char* given = std::getenv("SPEECHD_ADDRESS");
    const std::string_view address = given != nullptr ? given : "";
    const auto method = address.substr(0, address.find(':'));
    const std::string_view rest =
        address.find(':') == std::string_view::npos ? "" : address.substr(address.find(':') + 1);
    if (address.empty() || method == "unix_socket") {
        out.kind = SpeechDaemonAddress::Kind::UnixSocket;
        out.path = rest.empty() ? defaultSocketPath() : std::string(rest);
        if (out.path.empty()) {
            error = "no folder for speech-dispatcher's socket (neither XDG_RUNTIME_DIR nor HOME)";
            return false;
        }
        return true;
    }
    if (method == "inet_socket") return readInetAddress(rest, out, error);
    error = "SPEECHD_ADDRESS names no known way to reach the daemon";
    return false;
}

// An internet address is not probed, as its connection could take time to settle. For a unix
// socket a throwaway connection is tried and closed again; connectUnix() later makes its own.
bool speechDaemonMayListen(const SpeechDaemonAddress& address) {
    if (address.kind != SpeechDaemonAddress::Kind::UnixSocket) return true;
    sockaddr_un target{};
    if (!unixAddressOf(address.path, target)) return false;
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) return false;
    const int result = ::connect(probe, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    // EAGAIN: it listens, with its queue of waiting connections full.
    const bool listening = result == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(probe);
    return listening;
}

// A failed eventfd() leaves wake_ at -1, which connect() reports, as a constructor has no result
// to return.
SpeechDaemonLink::SpeechDaemonLink(std::chrono::milliseconds replyDeadline)
    : replyDeadline_(replyDeadline), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

// The descriptors are closed without a lock, so the thread using the link and those calling
// interrupt() must be done with it first. DispatcherVoice ends its queue before its link goes for
// this reason.
SpeechDaemonLink::~SpeechDaemonLink() {
    if (socket_ >= 0) ::close(socket_);
    if (wake_ >= 0) ::close(wake_);
}

// Touches nothing but wake_, which stays the same from constructor to destructor; socket_ and
// received_ belong to the link's own thread. The eventfd is not read back anywhere, so it stays
// readable and an interrupted link cannot be used again.
void SpeechDaemonLink::interrupt() {
    if (wake_ < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof(one));
}

SpeechDaemonLink::Deadline SpeechDaemonLink::deadline() const {
    return std::chrono::steady_clock::now() + replyDeadline_;
}

SpeechDaemonLink::Result SpeechDaemonLink::waitFor(short events, Deadline until,
                                                   std::string& error) {
    // The time left is worked out afresh on each turn, so signals that cut poll() short do not
    // stretch the deadline.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "no answer within " + std::to_string(replyDeadline_.count()) + " ms";
            return Result::Broken;
        }
        pollfd watched[2] = {{socket_, events, 0}, {wake_, POLLIN, 0}};
        // The cast above rounds down, so one millisecond is added: with 4.6 ms left, poll() gets 5
        // and does not return before the deadline. A time-out goes round the loop once more and is
        // reported at its top.
        const int ready = ::poll(watched, wake_ >= 0 ? 2 : 1, static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            error = systemError("poll");
            return Result::Broken;
        }
        // Looked at before the socket, so an interruption wins even when the daemon's answer has
        // arrived as well.
        if (wake_ >= 0 && (watched[1].revents & POLLIN) != 0) {
            error = "stopped";
            return Result::Broken;
        }
        // An error or a hang-up is told by the read or write that follows.
        if (watched[0].revents != 0) return Result::Done;
    }
}

SpeechDaemonLink::Result SpeechDaemonLink::connect(const SpeechDaemonAddress& address,
                                                   std::string& error) {
    // Without the eventfd a wait could not be ended by interrupt(), so no connection is made at
    // all.
    if (wake_ < 0) {
        error = systemError("eventfd");
        return Result::Broken;
    }
    return address.kind == SpeechDaemonAddress::Kind::UnixSocket
               ? connectUnix(address.path, error)
               : connectInet(address.host, address.port, error);
}

SpeechDaemonLink::Result SpeechDaemonLink::connectUnix(const std::string& path,
                                                       std::string& error) {
    sockaddr_un target{};
    if (!unixAddressOf(path, target)) {
        error = "the socket's path is empty or too long";
        return Result::Broken;
    }
    // Taken once, before the loop, so that all the tries together share one deadline.
    const Deadline until = deadline();
    for (;;) {
        // Each try gets a new socket, since the one refused is closed below.
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (socket_ < 0) {
            error = systemError("socket");
            return Result::Broken;
        }
        if (::connect(socket_, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0)
            return Result::Done;
        if (errno == EINPROGRESS) return finishConnect(until, error);
        ::close(socket_);
        socket_ = -1;
        // A full queue of waiting connections: tried again a little later, within the deadline.
        if (errno != EAGAIN || std::chrono::steady_clock::now() >= until) {
            error = errno == EAGAIN ? "the daemon takes no connection"
                                    : systemError(("connect to " + path).c_str());
            return Result::Broken;
        }
        // A little later, unless interrupted meanwhile.
        pollfd wake = {wake_, POLLIN, 0};
        // This poll() is both the pause of up to 20 ms between tries and the watch for
        // interrupt(); a time-out or a signal just leads to the next try.
        if (::poll(&wake, 1, 20) > 0) {
            error = "stopped";
            return Result::Broken;
        }
    }
}

SpeechDaemonLink::Result SpeechDaemonLink::connectInet(const std::string& host, int port,
                                                       std::string& error) {
    // Storage large enough for either family, seen through two pointers. The family is set by the
    // branch that could parse the host, and `length` must match it for connect().
    sockaddr_storage target{};
    socklen_t length = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&target);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&target);
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof(*v4);
    } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof(*v6);
    } else {
        error = "\"" + host + "\" is not a numeric address";
        return Result::Broken;
    }
    socket_ = ::socket(target.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket_ < 0) {
        error = systemError("socket");
        return Result::Broken;
    }
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&target), length) == 0)
        return Result::Done;
    if (errno == EINPROGRESS) return finishConnect(deadline(), error);
    error = systemError(("connect to " + host + ":" + std::to_string(port)).c_str());
    return Result::Broken;
}

// A connection in progress makes the socket writable once it is settled, whether it succeeded or
// failed, so readiness alone proves nothing; SO_ERROR tells which it was.
SpeechDaemonLink::Result SpeechDaemonLink::finishConnect(Deadline until, std::string& error) {
    if (waitFor(POLLOUT, until, error) != Result::Done) return Result::Broken;
    int failure = 0;
    socklen_t size = sizeof(failure);
    if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0) {
        errno = failure;
        error = systemError("connect");
        return Result::Broken;
    }
    return Result::Done;
}

// The socket does not block, so send() may take just a part: of 10 bytes with 4 taken, the other 6
// go round again. When its buffer is full, waitFor() holds the loop until there is room, within
// the caller's deadline.
SpeechDaemonLink::Result SpeechDaemonLink::sendAll(std::string_view bytes, Deadline until,
                                                   std::string& error) {
    if (socket_ < 0) {
        error = "not connected";
        return Result::Broken;
    }
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (waitFor(POLLOUT, until, error) != Result::Done) return Result::Broken;
            continue;
        }
        // MSG_NOSIGNAL makes writing to a closed connection fail with EPIPE rather than raise a
        // signal, so it can be told here in plain words.
        const bool closed = sent < 0 && (errno == EPIPE || errno == ECONNRESET);
        error = closed ? "the daemon closed the connection"
                       : sent < 0 ? systemError("send") : "nothing could be sent";
        return Result::Broken;
    }
    return Result::Done;
}

// The lines must bring their own CR-LF, unlike those given to command(). No reply is read, so this
// belongs at the end of the link: a later command() would take the leftover replies for its own.
void SpeechDaemonLink::sendWithoutWaiting(std::string_view lines) {
    if (socket_ >= 0) {
        [[maybe_unused]] const ssize_t sent =
            ::send(socket_, lines.data(), lines.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

SpeechDaemonLink::Result SpeechDaemonLink::readLine(std::string& line, Deadline until,
                                                    std::string& error) {
    for (;;) {
        // Bytes already received are searched before any wait, because one recv() may bring
        // several lines; waiting first could time out with a whole reply at hand.
        const size_t end = received_.find("\r\n");
        if (end != std::string::npos) {
            line = received_.substr(0, end);
            received_.erase(0, end + 2);
            return Result::Done;
        }
        // Checked while no line end has been found. As one read adds at most 1024 bytes, received_
        // stays within 4096 + 1024 = 5120 bytes.
        if (received_.size() > kMaxReplyLine) {
            error = "a reply line longer than " + std::to_string(kMaxReplyLine) + " bytes";
            return Result::Broken;
        }
        if (waitFor(POLLIN, until, error) != Result::Done) return Result::Broken;
        char chunk[1024];
        // An interrupted or empty read is no failure: the loop goes back to waitFor(), which keeps
        // the deadline.
        const ssize_t got = ::recv(socket_, chunk, sizeof(chunk), 0);
        if (got > 0) {
            received_.append(chunk, static_cast<size_t>(got));
        } else if (got == 0) {
            error = "the daemon closed the connection";
            return Result::Broken;
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            error = systemError("recv");
            return Result::Broken;
        }
    }
}

SpeechDaemonLink::Result SpeechDaemonLink::readReply(Deadline until, std::string& error) {
    for (int lines = 0; lines < kMaxReplyLines; ++lines) {
        std::string line;
        if (readLine(line, until, error) != Result::Done) return Result::Broken;
        bool last = false;
        const int code = replyCode(line, last);
        if (code < 0) {
            error = "an answer that is not a reply line (" + std::to_string(line.size()) +
                    " bytes)";
            return Result::Broken;
        }
        // Event notifications (7xx) come between replies only when asked for; they are skipped.
        if (code >= 700) continue;
        // Codes of continuation lines are not judged; the final line alone decides. Because the
        // reply is read to its end even when it is a refusal, the next command starts with its own
        // reply.
        if (!last) continue;
        if (code >= 200 && code < 300) return Result::Done;
        error = "the daemon answered " + line.substr(0, 3);
        return Result::Refused;
    }
    error = "a reply of more than " + std::to_string(kMaxReplyLines) + " lines";
    return Result::Broken;
}

// Sending and reading share one deadline. The line goes out as it stands, so it must hold no line
// break: the daemon would see two commands, and the second reply would be taken for the next
// command's.
SpeechDaemonLink::Result SpeechDaemonLink::command(std::string_view line, std::string& error) {
    const Deadline until = deadline();
    std::string bytes(line);
    bytes += "\r\n";
    if (sendAll(bytes, until, error) != Result::Done) return Result::Broken;
    return readReply(until, error);
}

SpeechDaemonLink::Result SpeechDaemonLink::speak(std::string_view text, std::string& error) {
    const Result asked = command("SPEAK", error);
    // The text may follow only once the daemon has agreed to take it; after a refusal its lines
    // would be read as commands.
    if (asked != Result::Done) return asked;
    // The text gets a deadline of its own, so the whole call may last about twice the reply
    // deadline.
    const Deadline until = deadline();
    if (sendAll(dataBlock(text), until, error) != Result::Done) return Result::Broken;
    return readReply(until, error);
}

}  // namespace engine
