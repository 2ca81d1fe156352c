// The windowed run: an SDL window and renderer, mouse input as touches (left button), typed text
// and editing keys, minimising as going to the background, and frames paced by the stage's frame
// interval on the real clock (or on the virtual clock while a scenario plays).
#include <SDL2/SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/core/stage.h"
#include "engine/harness/harness.h"
#include "engine/render/renderer_canvas.h"
#include "host/host_run.h"
#include "host/start_scene.h"

namespace {

constexpr engine::Size kDesign{750, 1334};

// The canvas over the window's renderer; shows each finished frame.
class WindowCanvas final : public engine::RendererCanvas {
public:
    using RendererCanvas::RendererCanvas;

protected:
    void present() override { SDL_RenderPresent(renderer()); }
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<WindowCanvas> canvas;
    bool quit = false;
    bool mouseDown = false;

    ~Window() {
        canvas.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // Window points to renderer pixels (they differ on high-density displays).
    engine::Vec2 toPixels(int x, int y) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        return {static_cast<float>(x) * pw / ww, static_cast<float>(y) * ph / wh};
    }

    // Makes the stage's view the renderer's current pixel size.
    void syncViewSize() {
        int pw = 1, ph = 1;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        engine::Stage::instance().setViewSize({static_cast<float>(pw), static_cast<float>(ph)});
        canvas->setViewport({0, 0, pw, ph}, engine::Stage::instance().designSize());
    }
};

std::optional<engine::Key> keyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_BACKSPACE: return engine::Key::Backspace;
        case SDLK_DELETE: return engine::Key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::Key::Enter;
        case SDLK_ESCAPE: return engine::Key::Escape;
        case SDLK_TAB: return engine::Key::Tab;
        case SDLK_LEFT: return engine::Key::Left;
        case SDLK_RIGHT: return engine::Key::Right;
        case SDLK_UP: return engine::Key::Up;
        case SDLK_DOWN: return engine::Key::Down;
        case SDLK_HOME: return engine::Key::Home;
        case SDLK_END: return engine::Key::End;
        default: return std::nullopt;
    }
}

// Turns the pending SDL events into queued stage input.
void pollEvents(Window& w) {
    engine::Stage& stage = engine::Stage::instance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: w.quit = true; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    w.mouseDown = true;
                    stage.queueTouchDown(0, w.toPixels(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (w.mouseDown) stage.queueTouchMove(0, w.toPixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && w.mouseDown) {
                    w.mouseDown = false;
                    stage.queueTouchUp(0, w.toPixels(e.button.x, e.button.y));
                }
                break;
            case SDL_TEXTINPUT: stage.queueText(e.text.text); break;
            case SDL_KEYDOWN:
                if (auto key = keyFor(e.key.keysym.sym)) stage.queueKey(*key);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    if (w.mouseDown) stage.queueTouchCancel(0);
                    w.mouseDown = false;
                    stage.stopLoop();
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    stage.startLoop();
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    w.syncViewSize();
                }
                break;
            default: break;
        }
    }
}

// The window size: the given view size, or the design size shrunk to 90% of the display.
SDL_Point windowSize(const HostOptions& options) {
    if (options.viewSize)
        return {static_cast<int>(options.viewSize->width), static_cast<int>(options.viewSize->height)};
    float scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        scale = std::min({1.0f, usable.w * 0.9f / kDesign.width, usable.h * 0.9f / kDesign.height});
    }
    return {static_cast<int>(kDesign.width * scale), static_cast<int>(kDesign.height * scale)};
}

bool openWindow(Window& w, const HostOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "hollowbright: cannot start SDL video: " << SDL_GetError() << "\n";
        return false;
    }
    const SDL_Point size = windowSize(options);
    w.window = SDL_CreateWindow("Hollowbright", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) {
        std::cerr << "hollowbright: cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) {
        std::cerr << "hollowbright: cannot create a renderer: " << SDL_GetError() << "\n";
        return false;
    }
    w.canvas = std::make_unique<WindowCanvas>(w.renderer);
    SDL_StartTextInput();
    return true;
}

// Sleeps until `interval` seconds have passed since `since` (performance-counter ticks).
void waitForNextFrame(Uint64& since, double interval) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - since) / frequency;
    if (elapsed < interval) SDL_Delay(static_cast<Uint32>((interval - elapsed) * 1000));
    since = SDL_GetPerformanceCounter();
}

}  // namespace

int runWindow(const HostOptions& options, const std::vector<engine::ScenarioStep>* steps) {
    Window w;
    if (!openWindow(w, options)) return 1;
    engine::Stage& stage = engine::Stage::instance();
    Uint64 since = SDL_GetPerformanceCounter();

    if (steps) {
        int pw = 1, ph = 1;
        SDL_GetRendererOutputSize(w.renderer, &pw, &ph);
        engine::HarnessOptions setup;
        setup.viewPixels = {static_cast<float>(pw), static_cast<float>(ph)};
        engine::Harness harness(setup);
        w.syncViewSize();
        stage.setCanvas(w.canvas.get());
        if (engine::Node* scene = makeStartScene()) harness.runScene(scene);
        harness.setAfterFrame([&] {
            pollEvents(w);
            waitForNextFrame(since, stage.frameInterval());
        });
        const engine::ScenarioOutcome outcome =
            engine::runScenario(harness, *steps, screenshotFor(harness), std::cout, std::cerr);
        stage.setCanvas(nullptr);
        return outcome.failedShots > 0 ? 1 : 0;
    }

    stage.setDesignResolution(kDesign);
    stage.setFrameInterval(1.0 / 60);
    stage.setClock(std::make_unique<engine::SteadyClock>());
    w.syncViewSize();
    stage.setCanvas(w.canvas.get());
    stage.runScene(makeStartScene());
    if (!stage.runningScene()) stage.runScene(engine::Node::create());
    while (!w.quit) {
        pollEvents(w);
        stage.frame();
        waitForNextFrame(since, stage.frameInterval());
    }
    stage.end();
    stage.setCanvas(nullptr);
    return 0;
}
