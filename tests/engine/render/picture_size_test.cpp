// Pictures drawn upright at their own size keep that size wherever they sit: a fractional
// position does not cost them a column or a row (the target would otherwise squeeze them).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/canvas.h"
#include "engine/render/font_cache.h"
#include "engine/render/offscreen_canvas.h"
#include "render_test_support.h"

namespace engine {
namespace {

TEST(PictureSize, AFractionalPositionKeepsEveryColumnAndRow) {
    // 22 x 6, white, its last column and last row red: both must show, each one pixel wide.
    constexpr int kWidth = 22, kHeight = 6;
    std::vector<uint8_t> pixels(kWidth * kHeight * 4, 255);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (x == kWidth - 1 || y == kHeight - 1) {
                pixels[(y * kWidth + x) * 4 + 1] = 0;
                pixels[(y * kWidth + x) * 4 + 2] = 0;
            }
        }
    }
    PixelSource source;
    source.id = newRenderPictureId();
    source.version = 1;
    source.width = kWidth;
    source.height = kHeight;
    source.rgba = pixels.data();
    // Where a halo's copies of a glyph at x = 26 go, among others.
    for (const Vec2 at : {Vec2{23.8786797f, 10.1213203f}, Vec2{28.1213203f, 9.8786797f},
                          Vec2{24.9393399f, 11.0606601f}, Vec2{40.5f, 12.5f}}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y);
        auto canvas = OffscreenCanvas::create(80, 40, {80, 40});
        ASSERT_NE(canvas, nullptr);
        Quad q;
        q.corners[0] = {at.x, at.y};
        q.corners[1] = {at.x + kWidth, at.y};
        q.corners[2] = {at.x + kWidth, at.y + kHeight};
        q.corners[3] = {at.x, at.y + kHeight};
        q.texels[0] = {0, kHeight};
        q.texels[1] = {kWidth, kHeight};
        q.texels[2] = {kWidth, 0};
        q.texels[3] = {0, 0};
        canvas->beginFrame({0, 0, 0, 255});
        canvas->drawQuads(&source, &q, 1);
        canvas->endFrame();
        const CapturedImage image = canvas->readPixels();
        int lit = 0, red = 0, rows = 0, redRows = 0;
        const int row = 40 - static_cast<int>(at.y) - kHeight / 2;
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = test::pixelAt(image, x, row);
            lit += (p >> 24) == 255;
            red += (p >> 24) == 255 && ((p >> 16) & 0xFF) == 0;
        }
        const int column = static_cast<int>(at.x) + kWidth / 2;
        for (int y = 0; y < image.height; ++y) {
            const uint32_t p = test::pixelAt(image, column, y);
            rows += (p >> 24) == 255;
            redRows += (p >> 24) == 255 && ((p >> 16) & 0xFF) == 0;
        }
        EXPECT_EQ(lit, kWidth);
        EXPECT_EQ(red, 1);
        EXPECT_EQ(rows, kHeight);
        EXPECT_EQ(redRows, 1);
    }
}

}  // namespace
}  // namespace engine
