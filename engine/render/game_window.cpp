// GameWindow: window, renderer, view rectangle, fullscreen switching and mouse-as-touch input.
#include "engine/render/game_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/stage.h"
#include "engine/render/window_manager_check.h"

namespace engine {
namespace {

// How long a window manager may take to frame a new window before the window is taken to have
// none.
constexpr Uint32 kFramingMilliseconds = 1500;

// Canvas that can hand out a copy of the finished picture. The read must come before
// SDL_RenderPresent, because the back buffer's contents are undefined once it has been presented.
class PresentingCanvas final : public RendererCanvas {
  public:
    using RendererCanvas::RendererCanvas;

    std::function<void(const CapturedImage&)> capture;  // once, at the next present
    SDL_Rect view{0, 0, 0, 0};

  protected:
    void present() override {
        if (capture) {
            CapturedImage image;
            image.width = view.w;
            image.height = view.h;
            // Four bytes a pixel with no row padding, matching the pitch of view.w * 4 below: a
            // 750 x 1334 view takes 4,002,000 bytes.
            image.rgba.resize(static_cast<size_t>(view.w) * view.h * 4);
            if (SDL_RenderReadPixels(renderer(), &view, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                                     view.w * 4) != 0) {
                std::fprintf(stderr, "window: cannot read the picture: %s\n", SDL_GetError());
                // A failed read still reaches the callback, with a default-constructed image, so
                // the requester must check what it gets.
                image = {};
            }
            // Moved out and cleared before the call, so `done` may ask for another capture without
            // that request being wiped. The explicit nullptr is needed because a moved-from
            // std::function is in an unspecified state.
            auto done = std::move(capture);
            capture = nullptr;
            done(image);
        }
        SDL_RenderPresent(renderer());
    }
};

}  // namespace

GameWindow::~GameWindow() {
    close();
}

// Takes the smaller of the two axis ratios, so both sides fit. Design 750 x 1334 in an output of
// 1920 x 1080: the ratios are 2.56 and about 0.81, so the view is 607 x 1080 at x = 656, y = 0.
SDL_Rect GameWindow::viewRectFor(Size design, int outputWidth, int outputHeight, bool keepAspect) {
    outputWidth = std::max(outputWidth, 1);
    outputHeight = std::max(outputHeight, 1);
    if (!keepAspect || design.width <= 0 || design.height <= 0) {
        return {0, 0, outputWidth, outputHeight};
    }
    const double scale = std::min(outputWidth / static_cast<double>(design.width),
                                  outputHeight / static_cast<double>(design.height));
    int w = std::max(1, static_cast<int>(std::lround(design.width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(design.height * scale)));
    w = std::min(w, outputWidth);
    h = std::min(h, outputHeight);
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

// The scale starts at 1 and only shrinks; an unknown (empty) area leaves it at 1. A 750 x 1334
// design on a usable 1920 x 1040 gets 0.9 * 1040 / 1334, about 0.70, hence a window of about 526 x
// 936.
Size GameWindow::defaultWindowSize(Size design, SDL_Rect usable) {
    if (design.width <= 0 || design.height <= 0) return {750, 1334};
    double scale = 1.0;
    if (usable.w > 0 && usable.h > 0) {
        scale = std::min({1.0, 0.9 * usable.w / design.width, 0.9 * usable.h / design.height});
    }
    return {static_cast<float>(std::floor(design.width * scale)),
            static_cast<float>(std::floor(design.height * scale))};
}

bool GameWindow::open(const WindowOptions& options) {
    close();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window: cannot start SDL video: %s\n", SDL_GetError());
        return false;
    }
    design_ = options.design;
    Size size = options.size;
    if (size.width <= 0 || size.height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        size = defaultWindowSize(design_, usable);
    }
    // One centred axis is enough to count as not placed. SDL_WINDOWPOS_CENTERED is a special
    // value, so no frame width may be subtracted from it.
    const bool placed = options.x != SDL_WINDOWPOS_CENTERED && options.y != SDL_WINDOWPOS_CENTERED;
    // A window manager puts the frame's corner where the window is asked for.
    const int askX = placed ? options.x - options.frame.left : options.x;
    const int askY = placed ? options.y - options.frame.top : options.y;
    window_ = SDL_CreateWindow(options.title.c_str(), askX, askY, static_cast<int>(size.width),
                               static_cast<int>(size.height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::fprintf(stderr, "window: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::fprintf(stderr, "window: cannot make a renderer: %s\n", SDL_GetError());
        close();
        return false;
    }
    canvas_ = std::make_unique<PresentingCanvas>(renderer_);
    Stage::instance().setCanvas(canvas_.get());
    frame_ = options.frame;
    placePending_ = placed;
    wantedInside_ = {options.x, options.y};
    placeDeadline_ = SDL_GetTicks() + kFramingMilliseconds;
    // This settles at once if the borders are already known; otherwise followOutputSize() tries
    // again on each call until the deadline.
    if (placed) settlePlace();
    setFullscreen(options.fullscreen);
    // setFullscreen() returns before its own syncView() when the switch fails, so the view is
    // fitted here in any case.
    syncView();
    return true;
}

// Can be called repeatedly and on a half-opened window. The stage lets go of the canvas first, and
// only if it still holds this one; then the canvas goes before the renderer it draws with, and the
// renderer before its window. A quit request is kept.
void GameWindow::close() {
    if (canvas_ && Stage::instance().canvas() == canvas_.get())
        Stage::instance().setCanvas(nullptr);
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    mouseDown_ = false;
    fullscreen_ = false;
    coversDisplay_ = false;
}

// Fits the view to the renderer's output, which is in pixels and can exceed the window's size in
// points on a high-DPI display. The stage is given only the view's size, not its offset, since
// windowToView() already makes touches relative to the view.
void GameWindow::syncView() {
    if (!renderer_) return;
    int pw = 1, ph = 1;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    output_ = {pw, ph};
    view_ = viewRectFor(design_, pw, ph, true);
    canvas_->setViewport(view_, design_);
    Stage::instance().setViewSize({static_cast<float>(view_.w), static_cast<float>(view_.h)});
}

// The cast holds because open() makes no other kind of canvas. Without a canvas `done` is dropped
// uncalled, and a second request before the next present replaces the first.
void GameWindow::captureNextFrame(std::function<void(const CapturedImage&)> done) {
    auto* presenting = static_cast<PresentingCanvas*>(canvas_.get());
    if (presenting == nullptr) return;
    presenting->view = view_;
    presenting->capture = std::move(done);
}

void GameWindow::followOutputSize() {
    if (!renderer_) return;
    settlePlace();
    int pw = 1, ph = 1;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (pw != output_.x || ph != output_.y) syncView();
}

// Shrinking comes first: std::clamp needs its lower bound not to exceed its upper one, which holds
// only once the frame fits. With a usable area 1920 wide from 0, a frame 400 wide at x = 1800
// moves to 1520. An unknown area leaves the frame as it is.
SDL_Rect GameWindow::pulledOntoDisplay(SDL_Rect frame, SDL_Rect usable) {
    if (usable.w <= 0 || usable.h <= 0) return frame;
    frame.w = std::min(frame.w, usable.w);
    frame.h = std::min(frame.h, usable.h);
    frame.x = std::clamp(frame.x, usable.x, usable.x + usable.w - frame.w);
    frame.y = std::clamp(frame.y, usable.y, usable.y + usable.h - frame.h);
    return frame;
}

WindowFrame GameWindow::currentFrame() const {
    WindowFrame frame;
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) !=
        0)
        return {};
    return frame;
}

// While fullscreen or not yet settled, the live borders may not be those of the windowed state, so
// the stored frame is returned: the one given to open() or the last one measured.
WindowFrame GameWindow::frame() const {
    if (!window_ || fullscreen_ || placePending_) return frame_;
    return currentFrame();
}

// Does its work once per placed opening. It waits for a non-zero frame or the deadline, and stays
// pending through fullscreen, where moving the window would be wrong.
void GameWindow::settlePlace() {
    if (!placePending_ || !window_ || fullscreen_) return;
    const WindowFrame frame = currentFrame();
    const bool framed = !(frame == WindowFrame{});
    if (!framed && SDL_GetTicks() < placeDeadline_) return;  // a manager may still frame it
    placePending_ = false;
    frame_ = frame;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // From the inside to the outer rectangle: an inside of 600 x 800 at (100, 100) with a frame of
    // 30 on top and 4 on the other sides gives 608 x 834 at (96, 70). The frame is taken off again
    // below.
    const SDL_Rect asked{wantedInside_.x - frame.left, wantedInside_.y - frame.top,
                         w + frame.left + frame.right, h + frame.top + frame.bottom};
    SDL_Rect usable{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {0, 0, 0, 0};
    const SDL_Rect onDisplay = pulledOntoDisplay(asked, usable);
    const int insideW = onDisplay.w - frame.left - frame.right;
    const int insideH = onDisplay.h - frame.top - frame.bottom;
    // Resized only if the display forced a smaller size, and never to nothing when the frame alone
    // would fill the area.
    if ((insideW != w || insideH != h) && insideW > 0 && insideH > 0)
        SDL_SetWindowSize(window_, insideW, insideH);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const int insideX = onDisplay.x + frame.left, insideY = onDisplay.y + frame.top;
    // SDL places the inside, whatever frame the manager puts around it.
    if (x != insideX || y != insideY) SDL_SetWindowPosition(window_, insideX, insideY);
}

void GameWindow::setFullscreen(bool on) {
    if (!window_) return;
    if (on && !fullscreen_) {
        // Must run before fullscreen_ is set, while windowedBounds() still reads the live window.
        // Asking for fullscreen twice does not overwrite the saved bounds.
        windowed_ = windowedBounds();
        if (!placePending_) frame_ = currentFrame();
    }
    // Without a window manager to act on SDL's request the window covers the display itself.
    const bool byHand = on ? !windowManagerMakesFullscreen(window_) : coversDisplay_;
    // Leaving goes by coversDisplay_, so it undoes the same method that entered. coverDisplay()
    // returns true on success while SDL returns non-zero on failure, hence the negation. After a
    // failure fullscreen_ keeps its value.
    if (byHand ? !coverDisplay(on)
               : SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "window: cannot switch fullscreen: %s\n", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    syncView();
}

// Relies on setFullscreen() having saved windowed_ before entering. If the display's bounds cannot
// be read it returns before touching the window.
bool GameWindow::coverDisplay(bool on) {
    if (on) {
        SDL_Rect display{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0)
            return false;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        SDL_RaiseWindow(window_);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    coversDisplay_ = on;
    return true;
}

// These are the inside's place and size, the same measures WindowOptions takes, so they can be
// given to a later open() together with frame().
SDL_Rect GameWindow::windowedBounds() const {
    if (!window_) return {0, 0, 0, 0};
    if (fullscreen_) return windowed_;
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetWindowPosition(window_, &bounds.x, &bounds.y);
    SDL_GetWindowSize(window_, &bounds.w, &bounds.h);
    return bounds;
}

void GameWindow::toggleFullscreen() {
    setFullscreen(!fullscreen_);
}

// Scales points to output pixels, then subtracts the view's corner: in a 960-point window with
// 1920 pixels of output and the view at x = 656, x = 400 becomes 800 - 656 = 144. `inside` is
// judged before clamping, so a drag that leaves the view stays on its edge. The window must be
// open.
Vec2 GameWindow::windowToView(int x, int y, bool* inside) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    float px = static_cast<float>(x) * pw / std::max(ww, 1) - view_.x;
    float py = static_cast<float>(y) * ph / std::max(wh, 1) - view_.y;
    if (inside) *inside = px >= 0 && py >= 0 && px < view_.w && py < view_.h;
    return {std::clamp(px, 0.0f, static_cast<float>(view_.w)),
            std::clamp(py, 0.0f, static_cast<float>(view_.h))};
}

// True means consumed: pumpEvents() then does not pass the event on. Quitting only sets a flag for
// the host to read.
bool GameWindow::handleEvent(const SDL_Event& e) {
    Stage& stage = Stage::instance();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                syncView();
                return true;
            }
            return false;
        case SDL_KEYDOWN: {
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            const SDL_Keycode key = e.key.keysym.sym;
            // Repeats are ignored, or holding the key would flip the mode back and forth.
            if (!e.key.repeat &&
                (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))) {
                toggleFullscreen();
                return true;
            }
            return false;
        }
        case SDL_MOUSEBUTTONDOWN: {
            // SDL also makes mouse events out of finger touches, marked SDL_TOUCH_MOUSEID; they
            // are not taken as touch 0 here.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID)
                return false;
            bool inside = false;
            Vec2 at = windowToView(e.button.x, e.button.y, &inside);
            if (!inside) return true;  // a press on the black bars is nobody's touch
            // Set only for a press inside the view, so a press on the bars queues no moves or
            // release either.
            mouseDown_ = true;
            stage.queueTouchDown(0, at);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (!mouseDown_ || e.motion.which == SDL_TOUCH_MOUSEID) return false;
            stage.queueTouchMove(0, windowToView(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            // The position is not tested: a release outside the view must still end the touch, at
            // the clamped point.
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return false;
            mouseDown_ = false;
            stage.queueTouchUp(0, windowToView(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            float notches = e.wheel.preciseY;
            // A flipped wheel reports its values with the opposite sign; negating them gives one
            // direction for both settings. preciseY can be a fraction of a notch.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            bool inside = false;
            const Vec2 at = windowToView(e.wheel.mouseX, e.wheel.mouseY, &inside);
            if (inside && notches != 0) stage.queueWheel(at, notches);
            return true;
        }
        default:
            return false;
    }
}

void GameWindow::pumpEvents(const std::function<void(const SDL_Event&)>& others) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // `others` is tested because calling an empty std::function throws.
        if (!handleEvent(e) && others) others(e);
    }
}

}  // namespace engine
