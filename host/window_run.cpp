// The windowed run: the game window (its own mouse-as-touch, resizing and fullscreen keys), plus
// typed text and editing keys for text fields and minimising as going to the background. Frames
// are paced by the stage's frame interval, on the real clock, or on the virtual clock while a
// scenario plays.
#include <SDL2/SDL.h>

#include <iostream>
#include <memory>
#include <optional>

#include "engine/core/stage.h"
#include "engine/harness/harness.h"
#include "engine/render/game_window.h"
#include "engine/widgets/sdl_text_events.h"
#include "game/app/ApplicationOwner.h"
#include "game/gameplay/StoryKeyTap.h"
#include "host/host_run.h"
#include "host/start_scene.h"

namespace {

constexpr engine::Size kDesign{750, 1334};

std::optional<engine::Key> keyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_BACKSPACE:
            return engine::Key::Backspace;
        case SDLK_DELETE:
            return engine::Key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::Key::Enter;
        case SDLK_ESCAPE:
            return engine::Key::Escape;
        case SDLK_TAB:
            return engine::Key::Tab;
        case SDLK_LEFT:
            return engine::Key::Left;
        case SDLK_RIGHT:
            return engine::Key::Right;
        case SDLK_UP:
            return engine::Key::Up;
        case SDLK_DOWN:
            return engine::Key::Down;
        case SDLK_HOME:
            return engine::Key::Home;
        case SDLK_END:
            return engine::Key::End;
        default:
            return std::nullopt;
    }
}

bool isReadOnKey(SDL_Keycode code) {
    return code == SDLK_SPACE || code == SDLK_RETURN || code == SDLK_KP_ENTER;
}

// The events the game window leaves to the host.
void handleOtherEvent(const SDL_Event& e) {
    engine::Stage& stage = engine::Stage::instance();
    switch (e.type) {
        case SDL_TEXTINPUT:
            stage.queueText(e.text.text);
            break;
        case SDL_TEXTEDITING:  // an input method's composition in progress
            engine::forwardSdlTextEvent(e);
            break;
        case SDL_KEYDOWN:
            if (auto key = keyFor(e.key.keysym.sym)) stage.queueKey(*key);
            // Space and enter read on: a tap on the story itself (nothing while a text field
            // has the keyboard).
            if (!e.key.repeat && isReadOnKey(e.key.keysym.sym)) queueStoryTapFromKeyboard();
            break;
        case SDL_WINDOWEVENT:
            // Minimising plays the host's "background" call: the game stops its frame loop and
            // pauses its sound; restoring brings both back.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                stage.queueTouchCancel(0);
                if (GameApplication* app = currentApplication()) app->enteredBackground();
                else stage.stopLoop();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                if (GameApplication* app = currentApplication()) app->returnedToForeground();
                else stage.startLoop();
            }
            break;
        default:
            break;
    }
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
        window.pumpEvents(handleOtherEvent);
        if (window.quitRequested()) harness.requestStop();  // closing the window ends the run
        waitForNextFrame(since, engine::Stage::instance().frameInterval());
    });
    const engine::ScenarioOutcome outcome =
        engine::runScenario(harness, steps, screenshotFor(harness), std::cout, std::cerr);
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
        window.pumpEvents(handleOtherEvent);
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
