// GameWindow: the desktop window of the game. A resizable SDL window with an accelerated
// renderer (software when there is none) and the canvas over it. The view is the largest
// rectangle of the design's aspect, centred, with black bars around it, whatever size the window
// is given, so a resize never stretches the picture. F11 or Alt+Enter switch to a fullscreen
// window at the desktop's resolution (no mode change) and back to the window's last place; on
// a display with no window manager to do that, the window covers the display itself. The left
// mouse button is touch 0, mapped into the view and queued on the stage; the mouse wheel is
// queued as wheel turns at the pointer.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/render/renderer_canvas.h"

namespace engine {

struct WindowOptions {
    std::string title = "Hollowbright";
    Size design{750, 1334};
    Size size{};  // window size in points; empty: the design's aspect fitted to the display
    bool fullscreen = false;
    int x = SDL_WINDOWPOS_CENTERED;  // the window's top left corner on the desktop, in points
    int y = SDL_WINDOWPOS_CENTERED;
};

class GameWindow {
  public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window and sets the stage's view size and canvas; false (reason on stderr) when
    // SDL cannot make the window or a renderer.
    bool open(const WindowOptions& options);
    void close();  // also detaches the canvas from the stage
    bool isOpen() const { return window_ != nullptr; }

    // Handles one SDL event if it is the window's business (quit, resize, the left mouse button, the wheel,
    // F11 and Alt+Enter); returns whether it was.
    bool handleEvent(const SDL_Event& event);
    // Polls every pending event; those the window does not handle go to `others`.
    void pumpEvents(const std::function<void(const SDL_Event&)>& others = {});
    bool quitRequested() const { return quit_; }

    void toggleFullscreen();
    void setFullscreen(bool on);
    bool isFullscreen() const { return fullscreen_; }
    // The window's position and size (in points) while windowed; in fullscreen, those it had
    // before and goes back to.
    SDL_Rect windowedBounds() const;

    RendererCanvas* canvas() const { return canvas_.get(); }
    SDL_Window* sdlWindow() const { return window_; }
    SDL_Rect viewRect() const { return view_; }  // the game's view in renderer pixels
    // Fits the view again when the renderer's output changed size without a resize event (a
    // fullscreen switch with no window manager to report it); the host calls it every frame.
    void followOutputSize();
    // Reads the view's pixels of the next frame drawn, just before it is shown (the picture
    // behind a shown frame is gone), and hands them to `done`.
    void captureNextFrame(std::function<void(const CapturedImage&)> done);

    // The rectangle showing `design` in an output of that many pixels: all of it (exact fit),
    // or with `keepAspect` the largest centred rectangle of the design's aspect.
    static SDL_Rect viewRectFor(Size design, int outputWidth, int outputHeight, bool keepAspect);
    // A window size of the design's aspect that fits nine tenths of the usable display area and
    // is never larger than the design itself.
    static Size defaultWindowSize(Size design, SDL_Rect usableDisplay);
    // A window position (in points) in renderer pixels relative to the view, or nullopt-like
    // {false} when outside the view.
    Vec2 windowToView(int x, int y, bool* inside = nullptr) const;

  private:
    void syncView();
    // Fullscreen by hand: the window, without its border, over its display; back to its
    // windowed bounds. False when the display's bounds are unknown.
    bool coverDisplay(bool on);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RendererCanvas> canvas_;
    Size design_{750, 1334};
    SDL_Rect view_{0, 0, 1, 1};
    SDL_Point output_{0, 0};  // the renderer's output size the view was fitted to
    bool fullscreen_ = false;
    bool coversDisplay_ = false;  // fullscreen by covering the display (no window manager)
    SDL_Rect windowed_{0, 0, 0, 0};  // the bounds before fullscreen
    bool quit_ = false;
    bool mouseDown_ = false;
};

}  // namespace engine
