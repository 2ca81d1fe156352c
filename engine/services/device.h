// Device services the game asks the platform for: vibration, the native message box, opening a
// web link in the system browser, and the debug log. Every call is recorded so tests can assert
// it; vibrations, message boxes and links also go to the service call record when that is on
// (service_call_log.h). In headless mode (set by the host) nothing reaches the desktop: message
// boxes and links are recorded and printed to stderr only, so a headless run never blocks.
//
// A message box goes to the presenter that draws it in the game's window (the engine's own box,
// engine/widgets/window_message_box.h) whenever there is a window; the system's box is used only
// where the window has no such presenter or it cannot draw the box.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

struct MessageBoxCall {
    std::string title;
    std::string message;
    bool shown = false;     // a box was put up (window mode with a window)
    bool inWindow = false;  // drawn in the game's window rather than by the system
};

struct UrlCall {
    std::string url;
    bool allowed = false;  // an http, https or file link
    bool opened = false;   // handed to the system browser
};

struct LogLine {
    std::string tag;
    std::string text;
};

struct DeviceRecord {
    std::vector<double> vibrations;  // seconds
    std::vector<MessageBoxCall> messageBoxes;
    std::vector<UrlCall> urls;
    std::vector<LogLine> logLines;
};

class Device {
  public:
    using VibrationListener = std::function<void(double seconds)>;
    // Hands a link to the system browser; true when it went. Defaults to SDL_OpenURL.
    using UrlOpener = std::function<bool(const std::string& url)>;
    // Puts a message box up in the window without waiting; false when it cannot.
    using MessageBoxPresenter =
        std::function<bool(const std::string& message, const std::string& title)>;

    Device();
    static Device& instance();

    void setHeadless(bool headless) { headless_ = headless; }
    bool isHeadless() const { return headless_; }
    // The window message boxes belong to; without one they are printed instead.
    void setWindow(SDL_Window* window) { window_ = window; }

    // Vibrates for `seconds` (> 0; other values are ignored). The desktop has no motor: the
    // call is recorded and passed to the listener (the host may shake the phone picture).
    void vibrate(double seconds);
    void setVibrationListener(VibrationListener listener) { vibrationListener_ = listener; }

    // Shows the message with its title (window mode with a window): drawn in the window by the
    // presenter, which returns at once while the box holds the game still until it is closed,
    // else the system's box, which waits for the player to dismiss it. Otherwise prints
    // "title: message" on stderr.
    void showMessageBox(const std::string& message, const std::string& title);
    void setMessageBoxPresenter(MessageBoxPresenter presenter) {
        messageBoxPresenter_ = std::move(presenter);
    }

    // Opens an http, https or file link in the system browser (not when headless). A file link
    // must name an existing file inside the content pack (the resource root) on this machine.
    // Any other scheme or file, or a link with control characters, is refused with a line on
    // stderr. Returns whether the link was opened.
    bool openUrl(const std::string& url);
    void setUrlOpener(UrlOpener opener) { urlOpener_ = opener; }
    static bool isAllowedUrl(const std::string& url);

    // One debug line "D/tag: text" on stderr.
    void debugLog(const std::string& tag, const std::string& text);

    const DeviceRecord& record() const { return record_; }
    void clearRecord() { record_ = {}; }

  private:
    bool headless_ = false;
    SDL_Window* window_ = nullptr;
    VibrationListener vibrationListener_;
    UrlOpener urlOpener_;
    MessageBoxPresenter messageBoxPresenter_;
    DeviceRecord record_;
};

}  // namespace engine
