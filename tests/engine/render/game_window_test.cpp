// GameWindow's view geometry: exact fit in a window, the centred largest rectangle of the
// design's aspect in fullscreen, and the default window size.
#include "engine/render/game_window.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
