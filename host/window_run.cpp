// The windowed run: the game window and the desktop's keymap (host/desktop_input.h). Frames
// are paced by the stage's frame interval, on the real clock, or on the virtual clock while a
// scenario plays.
#include <SDL2/SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/stage.h"
#include "engine/harness/harness.h"
#include "engine/render/game_window.h"
#include "engine/services/audio_player.h"
#include "engine/services/device.h"
#include "engine/services/persistent_store.h"
#include "game/app/SaveNotice.h"
#include "host/desktop_input.h"
#include "host/host_run.h"
#include "host/house_ads.h"
#include "host/phone_safe_area.h"
#include "host/scenario_steps.h"
#include "host/start_scene.h"
#include "host/window_memory.h"

namespace {

constexpr engine::Size kDesign{750, 1334};

// Hands every pending event to the keymap (which gives the window its own first), refits the
// view and lights the button under the pointer.
void pumpEvents(engine::GameWindow& window) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) dispatchWindowEvent(window, e);
    window.followOutputSize();
    reportPhoneSafeArea();
    followPointer(window);
}

// The usable area of the first display some of the rectangle lies on, or nullopt (a
// remembered place on a monitor that is gone is not used; the window opens centred).
std::optional<SDL_Rect> displayUnder(const SDL_Rect& bounds) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect display{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(i, &display) == 0 && SDL_HasIntersection(&display, &bounds)) {
            SDL_Rect usable = display;
            if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = display;
            return usable;
        }
    }
    return std::nullopt;
}

// Sleeps until `interval` seconds have passed since `since` (performance-counter ticks).
void waitForNextFrame(Uint64& since, double interval) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - since) / frequency;
    if (elapsed < interval) SDL_Delay(static_cast<Uint32>((interval - elapsed) * 1000));
    since = SDL_GetPerformanceCounter();
}

// Opens the window at its remembered place unless --size gives its size.
bool openWindow(engine::GameWindow& window, const HostOptions& options,
                const std::optional<WindowPlacement>& remembered = std::nullopt) {
    engine::WindowOptions setup;
    setup.design = kDesign;
    if (options.viewSize) {
        setup.size = *options.viewSize;
    } else if (remembered) {
        int width = remembered->width, height = remembered->height;
        setup.fullscreen = remembered->fullscreen;
        if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_InitSubSystem(SDL_INIT_VIDEO);
        if (const auto usable = displayUnder({remembered->x, remembered->y, width, height})) {
            // The inside comes back where it was; the window opens with room for its frame,
            // and anything of it off the display is pulled back on once it is framed.
            setup.x = remembered->x;
            setup.y = remembered->y;
            setup.frame = {remembered->frameTop, remembered->frameLeft, remembered->frameBottom,
                           remembered->frameRight};
            // A window remembered larger than its display (a smaller monitor now) is shrunk to
            // fit it.
            width = std::min(width, usable->w);
            height = std::min(height, usable->h);
        }
        setup.size = {static_cast<float>(width), static_cast<float>(height)};
    }
    if (!window.open(setup)) return false;
    // The sound device opens beside the first frames instead of in the frame of the first sound.
    engine::AudioPlayer::instance().openDeviceAhead();
    // Message boxes stand over the game's window.
    engine::Device::instance().setWindow(window.sdlWindow());
    SDL_StartTextInput();
    installWheelCommands();
    return true;
}

void closeWindow(engine::GameWindow& window) {
    forgetPointer();
    engine::Device::instance().setWindow(nullptr);
    window.close();
}

int playScenario(const HostOptions& options, const std::vector<engine::ScenarioStep>& steps) {
    engine::HarnessOptions setup;
    if (options.viewSize) setup.viewPixels = *options.viewSize;
    engine::Harness harness(setup);  // first: it resets the stage the window then sets up
    const ServiceCallRecording recording(harness);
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
                            hostScenarioStepsOn(harness), pressDesktopKey);
    harness.setAfterFrame(nullptr);
    closeWindow(window);
    return outcome.failedShots > 0 ? 1 : 0;
}

SaveNotice* findSaveNotice(engine::Node* scene) {
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->children()) {
        if (auto* notice = dynamic_cast<SaveNotice*>(child)) return notice;
    }
    return nullptr;
}

// Quitting with settings the store still refuses after one more try: the save notice says how
// many, and the window stays up a moment for it to be read (stderr counts them too, on close).
void tellUnsavedAtQuit(engine::GameWindow& window, engine::Stage& stage, Uint64& since) {
    engine::PersistentStore& store = engine::PersistentStore::instance();
    if (store.saveKept()) return;
    SaveNotice* notice = findSaveNotice(stage.runningScene());
    if (notice == nullptr) return;
    notice->showUnsavedAtQuit(store.unsavedCount());
    const int frames = static_cast<int>(SaveNotice::kQuitNoticeSeconds / stage.frameInterval());
    for (int frame = 0; frame < frames; ++frame) {
        pumpEvents(window);
        stage.frame();
        waitForNextFrame(since, stage.frameInterval());
    }
}

int playLive(const HostOptions& options) {
    engine::Stage& stage = engine::Stage::instance();
    stage.setDesignResolution(kDesign);
    stage.setFrameInterval(1.0 / 60);
    stage.setClock(std::make_unique<engine::SteadyClock>());
    engine::GameWindow window;
    // The window comes back where the player left it, unless --size asks for a size.
    const std::string placementFile = options.viewSize ? std::string() : windowPlacementFile();
    if (!openWindow(window, options, loadWindowPlacement(placementFile))) return 1;
    stage.runScene(makeStartScene(options));
    if (!stage.runningScene()) stage.runScene(engine::Node::create());
    Uint64 since = SDL_GetPerformanceCounter();
    while (!window.quitRequested()) {
        pumpEvents(window);
        stage.frame();
        waitForNextFrame(since, stage.frameInterval());
    }
    tellUnsavedAtQuit(window, stage, since);
    stage.end();
    if (!placementFile.empty()) {
        const SDL_Rect bounds = window.windowedBounds();
        const engine::WindowFrame frame = window.frame();
        saveWindowPlacement(placementFile,
                            {bounds.x, bounds.y, bounds.w, bounds.h, window.isFullscreen(),
                             frame.top, frame.left, frame.bottom, frame.right});
    }
    closeWindow(window);
    return 0;
}

}  // namespace

int runWindow(const HostOptions& options, const std::vector<engine::ScenarioStep>* steps) {
    const int code = steps ? playScenario(options, *steps) : playLive(options);
    engine::AudioPlayer::instance().shutdown();  // a device still opening is waited for first
    SDL_Quit();
    return code;
}
