// Utils: the banner height and pixel lengths over a table of host metrics (including hosts that
// answer 0), name substitution, sprite sheets loaded and removed once, and the review prompt.
#include "game/base/Utils.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/resources/frame_cache.h"
#include "frame_fixture.h"
#include "game/platform/HostBridge.h"

namespace {

// Stands in for the platform: it answers with fixed metrics and counts review prompts. A test
// installs one in HostBridge and then calls the static functions of Utils, which take their
// density and screen size from the installed host. Installing another replaces the answers, so one
// test can go through several screens. The name substitution and sprite sheet tests need no host;
// the latter work on the frame cache that the base fixture empties.
class FakeHost : public HostBridge {
  public:
    FakeHost(float density, int width, int height, int* reviews = nullptr)
        : density_(density), width_(width), height_(height), reviews_(reviews) {}
    float getDensity() override { return density_; }
    int getScreenWidth() override { return width_; }
    int getScreenHeight() override { return height_; }
    void showPopupReview() override {
        if (reviews_) ++*reviews_;
    }

  private:
    float density_;
    int width_, height_;
    // Not owned and may be null. The counter lives in the test because the host itself is handed
    // over to HostBridge.
    int* reviews_;
};

class UtilsTest : public FrameFixture {
  protected:
    void TearDown() override {
        // Keeps the fake's metrics out of the next test, and drops its pointer to a counter that
        // ended with the test body.
        HostBridge::install(nullptr);
        FrameFixture::TearDown();
    }
};

TEST_F(UtilsTest, BannerHeightFollowsTheScreenAndStaysUsableWithoutMetrics) {
    // Needs a row of its own because every ordered comparison with NaN is false, so a check such
    // as density <= 0 would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float density;
        int width, height;
        float banner;
    };
    // The expected height is 50 × density pixels, scaled by 1334 / screen height. For density 3
    // and height 1920 that is 150 × 1334 / 1920, about 104.2. Width takes no part. A density that
    // cannot be used counts as 2, but a height that cannot be used gives 100 whatever the density.
    const Case cases[] = {
        {"the design's own screen", 2.0f, 750, 1334, 100.0f},
        {"a 1080 x 1920 phone at 3", 3.0f, 1080, 1920, 150.0f * 1334 / 1920},
        {"a taller phone gives a lower banner", 3.0f, 1080, 2400, 150.0f * 1334 / 2400},
        {"a 1080 x 2340 phone at 2.625", 2.625f, 1080, 2340, 131.25f * 1334 / 2340},
        {"a small phone at 1.5", 1.5f, 480, 800, 75.0f * 1334 / 800},
        // hosts that cannot answer: 50 dp on the design's own screen
        {"no density, no size", 0.0f, 0, 0, 100.0f},
        {"no screen height", 3.0f, 1080, 0, 100.0f},
        {"negative height", 3.0f, 1080, -5, 100.0f},
        {"no density (taken as 2)", 0.0f, 1080, 1920, 100.0f * 1334 / 1920},
        {"negative density", -1.0f, 1080, 1920, 100.0f * 1334 / 1920},
        {"density not a number", nan, 1080, 1920, 100.0f * 1334 / 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostBridge::install(std::make_unique<FakeHost>(c.density, c.width, c.height));
        const float banner = Utils::getBannerAdHeight();
        EXPECT_TRUE(std::isfinite(banner));
        EXPECT_NEAR(banner, c.banner, 1e-3);
        // The limit is 333.5; the highest banner in the table is the small phone's, about 125.1.
        EXPECT_LT(banner, 1334.0f / 4);  // the bottom controls stay on screen
    }
}

TEST_F(UtilsTest, PixelLengthsUseTheAxisTheOrientationNames) {
    // Both axes have the factor 2 here (1500 / 750 and 2668 / 1334), so 300 pixels become 150
    // either way. This host cannot show a mix-up of the axes; the next one can, as only its width
    // is doubled.
    HostBridge::install(std::make_unique<FakeHost>(3.0f, 1500, 2668));  // twice the design
    EXPECT_FLOAT_EQ(Utils::convertToOpenGLPoint(300, Utils::kHorizontal), 150);
    EXPECT_FLOAT_EQ(Utils::convertToOpenGLPoint(300, Utils::kVertical), 150);
    HostBridge::install(std::make_unique<FakeHost>(3.0f, 1500, 1334));
    EXPECT_FLOAT_EQ(Utils::convertToOpenGLPoint(300, Utils::kHorizontal), 150);
    EXPECT_FLOAT_EQ(Utils::convertToOpenGLPoint(300, Utils::kVertical), 300);
    EXPECT_FLOAT_EQ(Utils::convertToOpenGLPoint(300, 0), 300);  // every other value: height
    EXPECT_FLOAT_EQ(Utils::convertToOpenGLPoint(300, 7), 300);
    HostBridge::install(std::make_unique<FakeHost>(0.0f, 0, 0));
    // Without a screen size the length comes back unchanged instead of being divided by zero.
    EXPECT_FLOAT_EQ(Utils::convertToOpenGLPoint(300, Utils::kHorizontal), 300);
}

TEST_F(UtilsTest, ReplacesEveryOccurrenceWithoutSearchingTheReplacement) {
    struct Case {
        const char* what;
        std::string text, search, replacement, result;
    };
    // The search has to go on after the inserted text: with ヒカル replaced by ヒカルコ, starting again
    // at the insertion would find the name without end. Matches are taken from the left and do not
    // overlap, so "aaa" gives "b" for the first two letters and keeps the third. An empty search
    // string needs its own case, since it would match at every position.
    const Case cases[] = {
        {"twice", "ヒカルはヒカルだ", "ヒカル", "アキラ", "アキラはアキラだ"},
        {"the chosen name holds the default", "ヒカル、ヒカル", "ヒカル", "ヒカルコ",
         "ヒカルコ、ヒカルコ"},
        {"the default name stays", "ヒカル", "ヒカル", "ヒカル", "ヒカル"},
        {"not there", "こんにちは", "ヒカル", "アキラ", "こんにちは"},
        {"adjacent", "ヒカルヒカル", "ヒカル", "A", "AA"},
        {"empty replacement", "aXbXc", "X", "", "abc"},
        {"overlapping candidates", "aaa", "aa", "b", "ba"},
        {"empty text", "", "ヒカル", "アキラ", ""},
        {"empty search leaves the text", "abc", "", "x", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utils::replaceAllInString(c.text, c.search, c.replacement), c.result);
    }
}

TEST_F(UtilsTest, SheetsAreLoadedOnceAndRemovingAnUnloadedOneDoesNothing) {
    engine::FrameCache& cache = engine::FrameCache::instance();
    Utils::removeSpriteFrameCached(kSheet1);  // never loaded: harmless
    // The base fixture has cleared the cache, so the counts below come from this test's sheets
    // alone.
    EXPECT_EQ(cache.frameCount(), 0u);

    Utils::loadUpSpriteFrameCached(kSheet1);
    ASSERT_TRUE(cache.isSheetLoaded(kSheet1));
    EXPECT_EQ(cache.frameCount(), 3u);
    // a second load that read the sheet again would hand out new frame objects
    auto frameBefore = cache.find("img_iphonexframe_top.png");
    Utils::loadUpSpriteFrameCached(kSheet1);
    EXPECT_EQ(cache.frameCount(), 3u);
    EXPECT_EQ(cache.find("img_iphonexframe_top.png"), frameBefore);

    Utils::loadUpSpriteFrameCached(kSheet2);
    // The first sheet brings 3 frames and the second 2; removing the first must therefore leave 2,
    // which shows that the other sheet's frames are untouched.
    EXPECT_EQ(cache.frameCount(), 5u);
    Utils::removeSpriteFrameCached(kSheet1);
    EXPECT_FALSE(cache.isSheetLoaded(kSheet1));
    EXPECT_EQ(cache.frameCount(), 2u);
    Utils::removeSpriteFrameCached(kSheet1);  // the second removal does nothing
    EXPECT_EQ(cache.frameCount(), 2u);
    EXPECT_TRUE(cache.isSheetLoaded(kSheet2));
}

TEST_F(UtilsTest, TheReviewPromptGoesToTheHost) {
    int reviews = 0;
    HostBridge::install(std::make_unique<FakeHost>(2.0f, 750, 1334, &reviews));
    Utils::showPopupReview();
    // Read straight after the call, so the prompt has to reach the host synchronously and just
    // once.
    EXPECT_EQ(reviews, 1);
}

}  // namespace
