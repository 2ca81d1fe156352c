// Device services on the desktop: vibration is recorded and passed to a listener, message boxes
// are drawn in the window (or are SDL's where it cannot be), links go to the system browser
// through SDL_OpenURL.
#include "engine/services/device.h"

#include <SDL.h>

#include <cmath>
#include <iostream>

#include "engine/core/display_text.h"
#include "engine/resources/resource_files.h"
#include "engine/services/service_call_log.h"

namespace engine {
namespace {

// SDL_OpenURL returns 0 on success, hence the comparison. A new Device starts with this opener
// until setUrlOpener replaces it.
bool sdlOpenUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

std::string lowercaseScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool later = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // Digits and "+-." count only after the first character: "a1:" passes, "1a:" does not.
        if (!letter && !(i > 0 && later)) return {};
        scheme += static_cast<char>(letter && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

// The link as it can be printed on a terminal: control characters shown as \xNN.
std::string printable(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Unsigned, so that bytes of 0x80 and above are not negative, which would pass the test below
    // and index outside the digits.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Returns 0 to 15, or -1 for anything that is not a hex digit, which fileLinkPath takes as a
// malformed escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The local path a file link names: "file:///path", "file://localhost/path" or "file:/path",
// percent escapes decoded, query and fragment dropped. Empty for a link to another host and for
// escapes that are malformed or decode to control characters.
std::string fileLinkPath(const std::string& url) {
    std::string rest = url.substr(5);  // after "file:"
    if (rest.rfind("//", 0) == 0) {
        const size_t slash = rest.find('/', 2);
        // For "//localhost/a" the slash is at 11, so 9 characters are taken; without a slash the
        // host runs to the end.
        const std::string host = rest.substr(2, slash == std::string::npos ? slash : slash - 2);
        std::string lowered = host;
        for (char& c : lowered) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (!lowered.empty() && lowered != "localhost") return {};
        // The slash is kept because the path must start with one; a host alone leaves nothing and
        // is refused below.
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    // Cut before decoding, so an escaped "%23" or "%3f" stays part of the file name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.empty() || rest[0] != '/') return {};
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must lie inside the text; a trailing "%4" gives -1 here, and the next line
        // then reads nothing past the end.
        const int high = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
        const int low = high < 0 ? -1 : hexValue(rest[i + 2]);
        if (low < 0 || high * 16 + low < 0x20 || high * 16 + low == 0x7f) return {};
        path += static_cast<char>(high * 16 + low);
        // Skips the two digits, so decoding happens once: "%2541" becomes "%41", not "A".
        i += 2;
    }
    return path;
}

}  // namespace

Device::Device() : urlOpener_(sdlOpenUrl) {}

Device& Device::instance() {
    static Device device;
    return device;
}

void Device::vibrate(double seconds) {
    ServiceCallLog& calls = ServiceCallLog::instance();
    // Noted before the check below, so an ignored value still reaches the call log but not
    // record_.
    if (calls.isOn()) calls.note("vibrate seconds=" + formatNumber(seconds));
    // NaN compares false with 0, so isfinite is what stops it.
    if (!std::isfinite(seconds) || seconds <= 0.0) return;
    record_.vibrations.push_back(seconds);
    if (vibrationListener_) vibrationListener_(seconds);
}

void Device::showMessageBox(const std::string& message, const std::string& title) {
    MessageBoxCall call{title, message, false, false};
    ServiceCallLog& calls = ServiceCallLog::instance();
    if (calls.isOn()) calls.note("message box " + quotedText(title) + " " + quotedText(message));
    if (!headless_ && window_) {
        // An unset presenter counts as one that could not draw, which leads to the system's box.
        call.inWindow = messageBoxPresenter_ && messageBoxPresenter_(message, title);
        call.shown = call.inWindow ||
                     SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(),
                                              message.c_str(), window_) == 0;
    }
    // Reached when headless, without a window, or when both kinds of box failed.
    if (!call.shown) std::cerr << "message box: " << title << ": " << message << "\n";
    record_.messageBoxes.push_back(std::move(call));
}

bool Device::isAllowedUrl(const std::string& url) {
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return false;  // never valid in a link; unsafe for a browser
    }
    const std::string scheme = lowercaseScheme(url);
    if (scheme == "file") return ResourceFiles::instance().holdsFile(fileLinkPath(url));
    return scheme == "http" || scheme == "https";
}

bool Device::openUrl(const std::string& url) {
    UrlCall call{url, isAllowedUrl(url), false};
    if (!call.allowed) {
        // A refused link may hold control characters, so it goes through printable; the other
        // branches print links isAllowedUrl has already checked for them.
        std::cerr << "open link: refused (only http and https links and file links into the "
                     "content pack open): "
                  << printable(url) << "\n";
    } else if (headless_) {
        std::cerr << "open link (headless, not opened): " << url << "\n";
    } else {
        call.opened = urlOpener_ && urlOpener_(url);
        if (!call.opened) std::cerr << "open link: the system browser did not open " << url << "\n";
    }
    ServiceCallLog& calls = ServiceCallLog::instance();
    if (calls.isOn()) calls.note("link " + quotedText(url) + (call.allowed ? "" : " refused"));
    // Refused and headless links are recorded too, with opened left false.
    record_.urls.push_back(call);
    return call.opened;
}

void Device::debugLog(const std::string& tag, const std::string& text) {
    std::cerr << "D/" << tag << ": " << text << "\n";
    record_.logLines.push_back({tag, text});
}

}  // namespace engine
