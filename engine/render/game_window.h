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

// The widths of the frame a window manager draws around a window (title bar, borders), in
// points; all zero without a window manager.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const WindowFrame&) const = default;
};

struct WindowOptions {
    std::string title = "Hollowbright";
    Size design{750, 1334};
    Size size{};  // window size in points; empty: the design's aspect fitted to the display
    bool fullscreen = false;
    // The top left corner of the window's inside (what it draws, without the frame) on the
    // desktop, in points, or SDL_WINDOWPOS_CENTERED.
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    // The frame the window had last time: a window manager places a new window's frame where
    // it is asked to, so the window is asked for at its inside's place less this frame. Once it
    // is framed, the inside is set back where it was asked for if it landed elsewhere (another
    // frame, or none), and pulled onto its display if any of its frame lies off it.
    WindowFrame frame{};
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
    // The frame around the window while windowed, as last seen (zero without a manager).
    WindowFrame frame() const;

    // Where a window's frame (its inside and the frame around it) goes so that all of it lies on
    // the usable area of its display: moved in from any edge it crosses, and shrunk (keeping its
    // top left on the display) only where it is larger than the area.
    static SDL_Rect pulledOntoDisplay(SDL_Rect frame, SDL_Rect usable);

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
    // Once the window manager has framed a window opened at a given place (or it is clear that
    // none will), puts its inside where it was asked for, on its display.
    void settlePlace();
    WindowFrame currentFrame() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RendererCanvas> canvas_;
    Size design_{750, 1334};
    SDL_Rect view_{0, 0, 1, 1};
    SDL_Point output_{0, 0};  // the renderer's output size the view was fitted to
    bool fullscreen_ = false;
    bool coversDisplay_ = false;  // fullscreen by covering the display (no window manager)
    SDL_Rect windowed_{0, 0, 0, 0};  // the bounds before fullscreen
    WindowFrame frame_{};
    // The inside's place asked for at opening, until settlePlace() has seen it kept.
    bool placePending_ = false;
    SDL_Point wantedInside_{0, 0};
    Uint32 placeDeadline_ = 0;  // SDL ticks: by then a window manager would have framed it
    bool quit_ = false;
    bool mouseDown_ = false;
};

}  // namespace engine
