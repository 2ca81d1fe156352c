// The image button's alpha hit test: a round picture from a file whose pixels are dropped after
// upload, touched inside its disc, in its corners, on its edge and with the test switched off;
// and a trimmed, rotated sheet frame, whose shape must come out upright where it is drawn.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/render/offscreen_canvas.h"
#include "engine/resources/decode_pool.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/resource_files.h"
#include "engine/resources/sprite_frame.h"
#include "engine/widgets/image_button.h"
#include "tests/support/temp_folder.h"
#include "widget_test_support.h"

using namespace engine;
using namespace engine::test;

namespace {

constexpr int kSide = 40;

// A 40x40 disc: opaque within 15 pixels of the centre, a faint rim (alpha 60) out to 17, clear
// beyond. `blank` writes the same size fully transparent.
CapturedImage discPicture(bool blank) {
    CapturedImage image{kSide, kSide, std::vector<uint8_t>(kSide * kSide * 4, 0)};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double d = std::hypot(x + 0.5 - 20, y + 0.5 - 20);
            uint8_t* p = &image.rgba[(y * kSide + x) * 4];
            p[0] = 200, p[1] = 80, p[2] = 40;
            p[3] = blank ? 0 : d <= 15 ? 255 : d <= 17 ? 60 : 0;
        }
    }
    return image;
}

class AlphaHitTest : public WidgetTest {
  protected:
    AlphaHitTest() {
        writePng(discPicture(false), folder.file("alpha_disc.png"));
        ResourceFiles::instance().setSearchPaths({folder.path(), kWidgetFixtures});
        button = ImageButton::create("alpha_disc.png");
        button->setPosition(375, 667);
        button->onClick([this](Node*) { ++clicks; });
        scene->addChild(button);
        listenBeneath();
    }
    // The design point at the middle of picture pixel (x, y), rows counted down from the top.
    Vec2 atPixel(int x, int y) const {
        return button->toWorld({x + 0.5f, static_cast<float>(kSide) - (y + 0.5f)});
    }

    TempFolder folder{"hb-alpha"};
    ImageButton* button = nullptr;
    int clicks = 0;
};

TEST_F(AlphaHitTest, TapsPressOnlyWhereThePictureIsOpaqueFromTheMaskKeptAtDecoding) {
    struct Case {
        const char* where;
        int x, y;
        bool alphaTest;
        bool presses;
    };
    const Case cases[] = {
        {"the disc's centre", 20, 20, true, true},
        {"inside, near the edge", 34, 20, true, true},
        {"on the faint rim", 36, 20, true, false},
        {"just past the rim", 38, 20, true, false},
        {"a transparent corner", 1, 1, true, false},
        {"the opposite corner", 38, 38, true, false},
        {"a corner, test off", 1, 1, false, true},
        {"the centre, test off", 20, 20, false, true},
    };
    button->setAlphaHitTest(true);
    // Drawn as the window draws: its canvas keeps the upload and the texture lets its copy go.
    auto window = OffscreenCanvas::create(750, 1334, Size(750, 1334));
    ASSERT_NE(window, nullptr);
    window->beginFrame({0, 0, 0, 255});
    scene->visit(*window, DrawContext{});
    window->endFrame();
    auto frame = FrameCache::instance().find("alpha_disc.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->texture()->isDecodedOrOnItsWay());
    EXPECT_FALSE(frame->texture()->hasPixelsAtHand()) << "the decoded pixels were dropped";
    // Were a touch to decode the file again, it would find a blank picture and press nothing.
    writePng(discPicture(true), folder.file("alpha_disc.png"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        button->setAlphaHitTest(c.alphaTest);
        clicks = 0;
        beneath.clear();
        tap(atPixel(c.x, c.y));
        EXPECT_EQ(clicks, c.presses ? 1 : 0);
        EXPECT_EQ(beneath.empty(), c.presses) << "a touch off the picture goes beneath";
        EXPECT_EQ(button->hitTest(atPixel(c.x, c.y)), c.presses);
    }
    EXPECT_FALSE(frame->texture()->hasPixelsAtHand()) << "no touch decoded the picture";
}

// A tap on a picture no one has drawn yet, while both workers are busy with other files: the
// tap waits for a worker to decode it and make its mask instead of decoding it on the game's
// thread, and the pixels stay with the decoding for the first draw.
TEST_F(AlphaHitTest, ATapBeforeThePictureIsDecodedLeavesTheDecodingToAWorker) {
    writePng(discPicture(true), folder.file("alpha_other.png"));
    DecodePool& pool = DecodePool::instance();
    std::atomic<int> held{0};
    std::atomic<bool> released{false};
    pool.setStartHook([&pool, &held, &released](const DecodePool::Job& job) {
        if (job.path().find("alpha_other") == std::string::npos) return;
        ++held;
        // Busy until the game's thread waits for a mask (or long enough to fail without it).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!released && std::chrono::steady_clock::now() < until) {
            if (pool.callersWaitingForMasks() > 0) released = true;
            std::this_thread::yield();
        }
    });
    struct HookOff {
        ~HookOff() { DecodePool::instance().setStartHook(nullptr); }
    } hookOff;
    const auto other = ResourceFiles::instance().resolve("alpha_other.png");
    ASSERT_TRUE(other);
    auto first = pool.submit(*other), second = pool.submit(*other);
    while (held < DecodePool::kDefaultWorkers) std::this_thread::yield();

    button->setAlphaHitTest(true);
    auto frame = FrameCache::instance().find("alpha_disc.png");
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->texture()->isDecodedOrOnItsWay());
    const int decodedHere = pool.decodedByCallers();
    tap(atPixel(20, 20));
    EXPECT_EQ(clicks, 1);
    tap(atPixel(1, 1));
    EXPECT_EQ(clicks, 1) << "a transparent corner";
    EXPECT_EQ(pool.decodedByCallers(), decodedHere) << "decoded on the game's thread";
    EXPECT_TRUE(frame->texture()->decodeFinished()) << "the pixels wait for the first draw";
    pool.finish(*first);
    pool.finish(*second);
}

TEST_F(AlphaHitTest, ATrimmedRotatedFrameIsTestedUprightWhereItIsDrawn) {
    // The upright trimmed part, 20 x 14, in a pattern that no turn or mirror maps onto itself.
    constexpr int w = 20, h = 14;
    auto opaque = [](int u, int v) { return (u + 2 * v) % 7 < 3 || (u < 3 && v < 2); };
    // Stored turned clockwise in a 14 x 20 region at (5, 3): upright (u, v) -> (h - 1 - v, u).
    Image sheet(32, 32);
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u)
            if (opaque(u, v)) sheet.setPixel(5 + h - 1 - v, 3 + u, 0x20A040FF);
    // Untrimmed 30 x 20; the trimmed part's corner lies at (4, 2) in it.
    auto frame = SpriteFrame::create("alpha_turned.png", Texture::create(std::move(sheet), "t"),
                                     PixelRect{5, 3, w, h}, true, Vec2(-1, 1), Size(30, 20));
    ASSERT_EQ(frame->placementInOriginal(), (PixelRect{4, 2, w, h}));
    FrameCache::instance().addFrame(frame);
    auto* turned = ImageButton::create("alpha_turned.png");
    turned->setAlphaHitTest(true);
    turned->setPosition(200, 300);
    turned->setScale(2);  // a scaled button maps the point through its own transform
    scene->addChild(turned);
    ASSERT_EQ(turned->contentSize(), Size(30, 20));

    int mismatches = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            const int u = x - 4, v = y - 2;
            const bool expected = u >= 0 && v >= 0 && u < w && v < h && opaque(u, v);
            const Vec2 at = turned->toWorld({x + 0.5f, 20 - (y + 0.5f)});
            if (turned->hitTest(at) != expected) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
