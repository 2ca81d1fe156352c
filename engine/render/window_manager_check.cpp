// The EWMH check: a live window manager names its check window on the root window, the check
// window names itself the same way, and the root's list of supported hints holds the
// fullscreen state.
#include "engine/render/window_manager_check.h"

#include <SDL2/SDL_syswm.h>

#if defined(HB_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>
#endif

namespace engine {

#if defined(HB_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The values of a 32-bit list property of `window` (empty when it is not set or not readable).
std::vector<unsigned long> listProperty(Display* display, Window window, Atom property,
                                        Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format,
                           &count, &remaining, &data) == Success &&
        actualType == type && format == 32 && data != nullptr) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

// A check window a running window manager keeps; a stale one left by a manager that quit
// either is gone (the error is swallowed) or no longer names itself.
bool hasLiveManager(Display* display, Window root, Atom check) {
    const std::vector<unsigned long> named = listProperty(display, root, check, XA_WINDOW);
    if (named.empty()) return false;
    auto* previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const std::vector<unsigned long> self =
        listProperty(display, static_cast<Window>(named[0]), check, XA_WINDOW);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !self.empty() && self[0] == named[0];
}

}  // namespace

bool windowManagerMakesFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
        return true;
    Display* display = info.info.x11.display;
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    if (!hasLiveManager(display, root, check)) return false;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    for (unsigned long atom : listProperty(display, root, supported, XA_ATOM))
        if (atom == fullscreen) return true;
    return false;
}

#else

bool windowManagerMakesFullscreen(SDL_Window* /*window*/) {
    return true;
}

#endif

}  // namespace engine
