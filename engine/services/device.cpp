// Device services on the desktop: vibration is recorded and passed to a listener, message boxes
// use SDL's when a window exists, links go to the system browser through SDL_OpenURL.
#include "engine/services/device.h"

#include <SDL.h>

#include <cmath>
#include <iostream>

namespace engine {
namespace {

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
        if (!letter && !(i > 0 && later)) return {};
        scheme += static_cast<char>(letter && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

// The link as it can be printed on a terminal: control characters shown as \xNN.
std::string printable(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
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

}  // namespace

Device::Device() : urlOpener_(sdlOpenUrl) {}

Device& Device::instance() {
    static Device device;
    return device;
}

void Device::vibrate(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return;
    record_.vibrations.push_back(seconds);
    if (vibrationListener_) vibrationListener_(seconds);
}

void Device::showMessageBox(const std::string& message, const std::string& title) {
    MessageBoxCall call{title, message, false};
    if (!headless_ && window_) {
        call.shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(),
                                              message.c_str(), window_) == 0;
    }
    if (!call.shown) std::cerr << "message box: " << title << ": " << message << "\n";
    record_.messageBoxes.push_back(std::move(call));
}

bool Device::isAllowedUrl(const std::string& url) {
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return false;  // never valid in a link; unsafe for a browser
    }
    const std::string scheme = lowercaseScheme(url);
    return scheme == "http" || scheme == "https" || scheme == "file";
}

bool Device::openUrl(const std::string& url) {
    UrlCall call{url, isAllowedUrl(url), false};
    if (!call.allowed) {
        std::cerr << "open link: refused (only http, https and file links open): " << printable(url)
                  << "\n";
    } else if (headless_) {
        std::cerr << "open link (headless, not opened): " << url << "\n";
    } else {
        call.opened = urlOpener_ && urlOpener_(url);
        if (!call.opened) std::cerr << "open link: the system browser did not open " << url << "\n";
    }
    record_.urls.push_back(call);
    return call.opened;
}

void Device::debugLog(const std::string& tag, const std::string& text) {
    std::cerr << "D/" << tag << ": " << text << "\n";
    record_.logLines.push_back({tag, text});
}

}  // namespace engine
