// GameWindow's view geometry: exact fit in a window, the centred largest rectangle of the
// design's aspect in fullscreen, and the default window size.
#include "engine/render/game_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/stage.h"
#include "engine/core/touch.h"
#include "engine/harness/harness.h"

namespace engine {
namespace {

bool same(SDL_Rect a, SDL_Rect b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(GameWindowGeometry, ViewRectangles) {
    struct Case {
        const char* what;
        int w, h;
        bool keepAspect;
        SDL_Rect want;
    } cases[] = {
        {"windowed: the whole output, each axis stretched", 800, 600, false, {0, 0, 800, 600}},
        {"fullscreen on a wide display: bars left and right",
         1920,
         1080,
         true,
         {656, 0, 607, 1080}},
        {"fullscreen on a tall display: bars above and below",
         750,
         1600,
         true,
         {0, 133, 750, 1334}},
        {"fullscreen at the design's aspect: no bars", 375, 667, true, {0, 0, 375, 667}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Rect got = GameWindow::viewRectFor({750, 1334}, c.w, c.h, c.keepAspect);
        EXPECT_TRUE(same(got, c.want)) << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

TEST(GameWindowGeometry, DefaultSizeFitsTheDisplayWithTheDesignAspect) {
    Size small = GameWindow::defaultWindowSize({750, 1334}, {0, 0, 1920, 1050});
    EXPECT_NEAR(small.height, 945, 1);
    EXPECT_NEAR(small.width / small.height, 750.0 / 1334.0, 0.002);
    EXPECT_EQ(GameWindow::defaultWindowSize({750, 1334}, {0, 0, 3000, 3000}), (Size{750, 1334}));
    EXPECT_EQ(GameWindow::defaultWindowSize({750, 1334}, {0, 0, 0, 0}), (Size{750, 1334}));
}

TEST(GameWindowGeometry, AFrameOffItsDisplayIsPulledBackOnto) {
    const SDL_Rect usable{0, 0, 1280, 1024};
    struct Case {
        const char* what;
        SDL_Rect frame, want;
    } cases[] = {
        {"inside stays", {100, 120, 422, 770}, {100, 120, 422, 770}},
        {"below the bottom", {100, 400, 422, 770}, {100, 254, 422, 770}},
        {"past the right", {1100, 10, 422, 770}, {858, 10, 422, 770}},
        {"above and left", {-30, -5, 422, 770}, {0, 0, 422, 770}},
        {"taller than the display", {10, 10, 422, 1100}, {10, 0, 422, 1024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SDL_Rect got = GameWindow::pulledOntoDisplay(c.frame, usable);
        EXPECT_TRUE(same(got, c.want)) << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
    // A second display to the right: its own area counts.
    const SDL_Rect right{1280, 0, 1920, 1080};
    const SDL_Rect got = GameWindow::pulledOntoDisplay({1300, 900, 400, 300}, right);
    EXPECT_TRUE(same(got, {1300, 780, 400, 300}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A touch handler, attached to the stage, that records where each touch begins.
Retained<TouchHandler> recordTouchDowns(std::vector<Vec2>& downs) {
    Retained<TouchHandler> handler(TouchHandler::create());
    handler->began = [&downs](Touch& t) {
        downs.push_back(t.location);
        return true;
    };
    Stage::instance().touches().attachFixed(handler.get(), 1);
    return handler;
}

// A left click at a window pixel, pressed and released, then one frame; whether the window
// took the press.
bool clickAt(GameWindow& window, Harness& harness, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    const bool taken = window.handleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    window.handleEvent(e);
    harness.advanceFrames(1);
    return taken;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A real window on SDL's dummy video driver (set for every test run): mouse presses become
// touches at the right design points, in a window and in desktop fullscreen.
TEST(GameWindow, MapsTheMouseIntoTheViewAndTogglesFullscreen) {
    Harness harness({{750, 1334}, {750, 1334}, 60});
    GameWindow window;
    if (!window.open({"test", {750, 1334}, {375, 667}, false})) GTEST_SKIP() << SDL_GetError();
    ASSERT_EQ(Stage::instance().canvas(), window.canvas());

    std::vector<Vec2> downs;
    Retained<TouchHandler> handler = recordTouchDowns(downs);

    auto press = [&](int x, int y) { EXPECT_TRUE(clickAt(window, harness, x, y)); };
    press(375 / 2, 667 / 2);  // the middle of the window: the middle of the design
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_NEAR(downs[0].x, 375, 2);
    EXPECT_NEAR(downs[0].y, 667, 2);

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    EXPECT_TRUE(window.handleEvent(f11));
    if (!window.isFullscreen()) GTEST_SKIP() << "no fullscreen on this video driver";
    int w = 0, h = 0;
    SDL_GetWindowSize(window.sdlWindow(), &w, &h);
    const SDL_Rect view = window.viewRect();
    EXPECT_EQ(Stage::instance().viewSize(), (Size{float(view.w), float(view.h)}));
    if (view.x > 0) {
        press(view.x / 2, h / 2);  // on the black bar: nobody's touch
        EXPECT_EQ(downs.size(), 1u);
    }
    press(view.x + view.w / 4, view.y + view.h / 4);  // a quarter in from the view's top left
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_NEAR(downs[1].x, 750 / 4.0, 3);
    EXPECT_NEAR(downs[1].y, 1334 * 3 / 4.0, 3);

    SDL_Event altEnter{};
    altEnter.type = SDL_KEYDOWN;
    altEnter.key.keysym.sym = SDLK_RETURN;
    altEnter.key.keysym.mod = KMOD_LALT;
    EXPECT_TRUE(window.handleEvent(altEnter));
    EXPECT_FALSE(window.isFullscreen());
    window.close();
    EXPECT_EQ(Stage::instance().canvas(), nullptr);
}

// The wheel is queued at the pointer, in notches away from the player (a flipped wheel's turned
// back), fractions of a notch included.
TEST(GameWindow, QueuesTheWheelAtThePointer) {
    Harness harness({{750, 1334}, {750, 1334}, 60});
    GameWindow window;
    if (!window.open({"test", {750, 1334}, {375, 667}, false})) GTEST_SKIP() << SDL_GetError();
    std::vector<std::pair<Vec2, float>> turns;
    Retained<TouchHandler> handler(TouchHandler::create());
    handler->wheel = [&](Vec2 at, float notches) {
        turns.emplace_back(at, notches);
        return true;
    };
    Stage::instance().touches().attachFixed(handler.get(), 1);

    auto turn = [&](int x, int y, float notches, bool flipped) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = notches;
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        EXPECT_TRUE(window.handleEvent(e));
        harness.advanceFrames(1);
    };
    turn(375 / 2, 667 / 4, -1, false);
    turn(375 / 2, 667 / 4, 0.5f, true);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_NEAR(turns[0].first.x, 375, 2);
    EXPECT_NEAR(turns[0].first.y, 1334 * 3 / 4.0, 3);
    EXPECT_FLOAT_EQ(turns[0].second, -1);
    EXPECT_FLOAT_EQ(turns[1].second, -0.5f);
    window.close();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A window resized to another shape shows the whole design at its own aspect, centred, with
// bars beside it: presses on the bars are nobody's and the middle stays the middle.
TEST(GameWindow, AResizedWindowKeepsTheDesignAspectWithBars) {
    Harness harness({{750, 1334}, {750, 1334}, 60});
    GameWindow window;
    if (!window.open({"test", {750, 1334}, {375, 667}, false})) GTEST_SKIP() << SDL_GetError();
    SDL_SetWindowSize(window.sdlWindow(), 800, 600);
    window.followOutputSize();
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(window.sdlWindow()), &pw, &ph);
    if (pw != 800 || ph != 600) GTEST_SKIP() << "this video driver does not resize";
    const SDL_Rect view = window.viewRect();
    EXPECT_EQ(view.h, 600);
    EXPECT_NEAR(view.w, 600 * 750 / 1334.0, 1);
    EXPECT_EQ(view.x, (800 - view.w) / 2);
    EXPECT_EQ(view.y, 0);
    EXPECT_EQ(Stage::instance().viewSize(), (Size{float(view.w), float(view.h)}));

    std::vector<Vec2> downs;
    Retained<TouchHandler> handler = recordTouchDowns(downs);
    auto press = [&](int x, int y) { clickAt(window, harness, x, y); };
    press(view.x / 2, 300);  // on the left bar
    EXPECT_TRUE(downs.empty());
    press(400, 300);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_NEAR(downs[0].x, 375, 3);
    EXPECT_NEAR(downs[0].y, 667, 3);
    window.close();
}

}  // namespace
}  // namespace engine
