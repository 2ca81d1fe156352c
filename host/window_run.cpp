// The windowed run: the game window and the desktop's keymap (host/desktop_input.h). Frames
// are paced by the stage's frame interval, on the real clock, or on the virtual clock while a
// scenario plays.
#include <SDL2/SDL.h>

#include <iostream>
#include <memory>

#include "engine/core/stage.h"
#include "engine/harness/harness.h"
#include "engine/render/game_window.h"
#include "host/desktop_input.h"
#include "host/host_run.h"
#include "host/house_ads.h"
#include "host/start_scene.h"

namespace {

constexpr engine::Size kDesign{750, 1334};

// Hands every pending event to the keymap (which gives the window its own first).
void pumpEvents(engine::GameWindow& window) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) dispatchWindowEvent(window, e);
}

// Sleeps until `interval` seconds have passed since `since` (performance-counter ticks).
void waitForNextFrame(Uint64& since, double interval) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - since) / frequency;
    if (elapsed < interval) SDL_Delay(static_cast<Uint32>((interval - elapsed) * 1000));
    since = SDL_GetPerformanceCounter();
}

bool openWindow(engine::GameWindow& window, const HostOptions& options) {
    engine::WindowOptions setup;
    setup.design = kDesign;
    if (options.viewSize) setup.size = *options.viewSize;
    if (!window.open(setup)) return false;
    SDL_StartTextInput();
    installWheelCommands();
    return true;
}

int playScenario(const HostOptions& options, const std::vector<engine::ScenarioStep>& steps) {
    engine::HarnessOptions setup;
    if (options.viewSize) setup.viewPixels = *options.viewSize;
    engine::Harness harness(setup);  // first: it resets the stage the window then sets up
    engine::GameWindow window;
    if (!openWindow(window, options)) return 1;
    if (engine::Node* scene = makeStartScene(options)) harness.runScene(scene);
    Uint64 since = SDL_GetPerformanceCounter();
    harness.setAfterFrame([&] {
        pumpEvents(window);
        if (window.quitRequested()) harness.requestStop();  // closing the window ends the run
        waitForNextFrame(since, engine::Stage::instance().frameInterval());
    });
    const engine::ScenarioOutcome outcome =
        engine::runScenario(harness, steps, screenshotFor(harness), std::cout, std::cerr,
                            houseAdStepsOn(harness));
    harness.setAfterFrame(nullptr);
    window.close();
    return outcome.failedShots > 0 ? 1 : 0;
}

int playLive(const HostOptions& options) {
    engine::Stage& stage = engine::Stage::instance();
    stage.setDesignResolution(kDesign);
    stage.setFrameInterval(1.0 / 60);
    stage.setClock(std::make_unique<engine::SteadyClock>());
    engine::GameWindow window;
    if (!openWindow(window, options)) return 1;
    stage.runScene(makeStartScene(options));
    if (!stage.runningScene()) stage.runScene(engine::Node::create());
    Uint64 since = SDL_GetPerformanceCounter();
    while (!window.quitRequested()) {
        pumpEvents(window);
        stage.frame();
        waitForNextFrame(since, stage.frameInterval());
    }
    stage.end();
    window.close();
    return 0;
}

}  // namespace

int runWindow(const HostOptions& options, const std::vector<engine::ScenarioStep>* steps) {
    const int code = steps ? playScenario(options, *steps) : playLive(options);
    SDL_Quit();
    return code;
}
