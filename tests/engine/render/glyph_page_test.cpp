// Glyph atlas pages: white glyphs kept as coverage, one byte a pixel, yet uploaded as exactly the
// RGBA pixels that were put (transparent black around them); a glyph of another colour keeps the
// page in RGBA from then on, the earlier glyphs unchanged.
#include "engine/render/glyph_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/font_cache.h"
#include "engine/render/label.h"
#include "engine/render/offscreen_canvas.h"
#include "render_test_support.h"

namespace engine {
namespace {

// A glyph-like picture: one colour, coverage rising along the row (0 included).
std::vector<uint8_t> glyph(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, uint8_t(i * 7)});
    return rgba;
}

// The page's pixels as a canvas that copies them reads them.
std::vector<uint8_t> copied(GlyphPage& page) {
    const uint8_t* pixels = page.pixelsForUpload();
    return std::vector<uint8_t>(pixels, pixels + size_t(page.size()) * page.size() * 4);
}

// The page's pixels as a canvas that keeps its uploads takes them.
std::vector<uint8_t> uploaded(GlyphPage& page) {
    return page.handOverPixels(page.source().version, {});
}

// Where the page holds the picture `rgba` at (x, y), and transparent black elsewhere.
void place(std::vector<uint8_t>& page, int side, int x, int y, int width, int height,
           const std::vector<uint8_t>& rgba) {
    for (int row = 0; row < height; ++row)
        std::copy_n(&rgba[size_t(row) * width * 4], width * 4,
                    &page[(size_t(y + row) * side + x) * 4]);
}

TEST(GlyphPage, WhiteGlyphsAreKeptAsCoverageAndComeBackAsTheirPixels) {
    auto page = GlyphPage::create(16, 1u << 20);
    std::vector<uint8_t> expected(16 * 16 * 4, 0);
    const auto a = glyph(5, 4, 255, 255, 255), b = glyph(3, 6, 255, 255, 255);
    page->put(1, 2, 5, 4, a.data(), 5 * 4);
    page->put(8, 0, 3, 6, b.data(), 3 * 4);
    place(expected, 16, 1, 2, 5, 4, a);
    place(expected, 16, 8, 0, 3, 6, b);
    EXPECT_TRUE(page->keepsCoverageOnly());
    EXPECT_EQ(page->keptBytes(), 16u * 16u) << "a byte a pixel";
    EXPECT_EQ(uploaded(*page), expected);
    EXPECT_EQ(copied(*page), expected) << "a canvas that copies them gets the same";
    EXPECT_EQ(page->copyRegion(8, 0, 3, 6), b);
    EXPECT_TRUE(page->handOverPixels(page->source().version - 1, {}).empty())
        << "not for another version";

    const uint64_t before = page->source().version;
    const auto red = glyph(4, 4, 200, 10, 10);
    page->put(12, 10, 4, 4, red.data(), 4 * 4);
    place(expected, 16, 12, 10, 4, 4, red);
    EXPECT_GT(page->source().version, before);
    EXPECT_FALSE(page->keepsCoverageOnly()) << "a coloured glyph keeps the page in RGBA";
    EXPECT_TRUE(uploaded(*page).empty()) << "its own pixels, copied by the canvas";
    EXPECT_EQ(copied(*page), expected);
}

// The fonts render white glyphs, so a page of real text keeps its coverage only, and a label
// drawn from it shows the same pixels on a canvas that keeps its uploads as on one that copies.
TEST(GlyphPage, RealTextKeepsCoverageOnlyAndDrawsTheSame) {
    test::useTestResources({200, 60});
    Retained<Label> label(Label::create("ひかる、雨の夜。Rain", test::kSans, 20));
    label->setPosition(100, 30);
    const auto drawOn = [&](bool keeps) {
        auto canvas = OffscreenCanvas::create(200, 60);
        canvas->setKeepsUploadsForOwners(keeps);
        canvas->beginFrame({0, 0, 0, 255});
        label->visit(*canvas, DrawContext{});
        canvas->endFrame();
        return canvas->readPixels().rgba;
    };
    const auto kept = drawOn(true), copied = drawOn(false);
    EXPECT_EQ(kept, copied);
    Font* font = FontCache::instance().get(test::kSans, 20);
    ASSERT_NE(font, nullptr);
    ASSERT_GT(font->pageCount(), 0u);
    const auto* page = dynamic_cast<GlyphPage*>(font->page(0).owner.lock().get());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->keepsCoverageOnly());
}

}  // namespace
}  // namespace engine
