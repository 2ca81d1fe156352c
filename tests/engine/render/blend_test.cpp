// Blend modes of the canvas: each mode's result over a known background for solid and textured
// quads, upright (drawn as copies) and turned (drawn as geometry); the mode holding for its batch
// only; and a screenshot of overlapping soft dots in every mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/offscreen_canvas.h"
#include "engine/resources/texture.h"
#include "render_test_support.h"

namespace engine {
namespace {

using test::matchesReference;
using test::pixelAt;

constexpr int kW = 64, kH = 32;
constexpr Color4 kBackground{40, 80, 120, 255};
constexpr Color4 kTexel{220, 180, 120, 160};

// Pixel channels at design point (x, y) of a 1:1 view (design y up, pixel y down).
Color4 at(const CapturedImage& img, int x, int y) {
    const uint32_t p = pixelAt(img, x, img.height - 1 - y);
    return {static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16),
            static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
}

std::shared_ptr<Texture> flatTexture(Color4 c, int size = 4) {
    Image image(size, size);
    const uint32_t rgba = (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (c.b << 8) | c.a;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.setPixel(x, y, rgba);
    return Texture::create(std::move(image), "flat");
}

// A quad through four design points, the whole texture of `texSize` pixels upright on it.
Quad quadThrough(Vec2 bl, Vec2 br, Vec2 tr, Vec2 tl, Color4 colour, float texSize) {
    Quad q;
    q.corners[0] = bl;
    q.corners[1] = br;
    q.corners[2] = tr;
    q.corners[3] = tl;
    q.texels[0] = {0, texSize};
    q.texels[1] = {texSize, texSize};
    q.texels[2] = {texSize, 0};
    q.texels[3] = {0, 0};
    q.color = colour;
    return q;
}

Quad upright(Vec2 centre, float half, Color4 colour, float texSize) {
    const float x0 = centre.x - half, x1 = centre.x + half;
    const float y0 = centre.y - half, y1 = centre.y + half;
    return quadThrough({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, colour, texSize);
}

// Turned by 45 degrees, so the canvas cannot draw it as a rectangle copy.
Quad turned(Vec2 centre, float half, Color4 colour, float texSize) {
    return quadThrough({centre.x, centre.y - half}, {centre.x + half, centre.y},
                       {centre.x, centre.y + half}, {centre.x - half, centre.y}, colour, texSize);
}

// What each mode should give, channel by channel, from the texel t, quad colour c and target d.
Color4 expected(BlendMode mode, Color4 t, Color4 c, Color4 d) {
    const float alpha = t.a / 255.0f * (c.a / 255.0f);
    auto channel = [&](uint8_t tv, uint8_t cv, uint8_t dv) {
        const float s = tv / 255.0f * (cv / 255.0f), target = dv / 255.0f;
        float out = 0;
        switch (mode) {
            case BlendMode::Normal:
                out = s * alpha + target * (1 - alpha);
                break;
            case BlendMode::Additive:
                out = target + s * alpha;
                break;
            case BlendMode::Premultiplied:
                out = s * (t.a / 255.0f) + target * (1 - alpha);
                break;
        }
        return static_cast<uint8_t>(std::lround(std::min(out, 1.0f) * 255));
    };
    return {channel(t.r, c.r, d.r), channel(t.g, c.g, d.g), channel(t.b, c.b, d.b), d.a};
}

::testing::AssertionResult near(Color4 got, Color4 want, int tolerance = 3) {
    const int diffs[] = {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a};
    for (int d : diffs) {
        if (std::abs(d) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << +got.r << ", " << +got.g << ", " << +got.b << ", " << +got.a
                   << "), want (" << +want.r << ", " << +want.g << ", " << +want.b << ", "
                   << +want.a << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

struct BlendCase {
    const char* name;
    BlendMode mode;
    Color4 colour;
};

class BlendModeTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendModeTest, MeetsTheTargetAsTheModeSays) {
    const BlendCase& c = GetParam();
    auto texture = flatTexture(kTexel);
    const PixelSource source = texture->pixelSource();
    const struct {
        const char* path;
        bool textured;
        Vec2 centre;
        Quad quad;
    } paths[] = {
        {"solid upright", false, {16, 16}, upright({16, 16}, 8, c.colour, 4)},
        {"solid turned", false, {48, 16}, turned({48, 16}, 12, c.colour, 4)},
        {"textured upright", true, {16, 16}, upright({16, 16}, 8, c.colour, 4)},
        {"textured turned", true, {48, 16}, turned({48, 16}, 12, c.colour, 4)},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        auto canvas = OffscreenCanvas::create(kW, kH);
        ASSERT_NE(canvas, nullptr);
        canvas->beginFrame(kBackground);
        canvas->drawQuads(p.textured ? &source : nullptr, &p.quad, 1, c.mode);
        canvas->endFrame();
        const CapturedImage img = canvas->readPixels();
        const Color4 texel = p.textured ? kTexel : Color4{255, 255, 255, 255};
        EXPECT_TRUE(near(at(img, static_cast<int>(p.centre.x), static_cast<int>(p.centre.y)),
                         expected(c.mode, texel, c.colour, kBackground)));
        EXPECT_EQ(at(img, 2, 2), kBackground) << "nothing outside the quad";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, BlendModeTest,
    ::testing::Values(
        BlendCase{"NormalOpaque", BlendMode::Normal, {255, 255, 255, 255}},
        BlendCase{"NormalTintedHalf", BlendMode::Normal, {255, 128, 64, 128}},
        // Solid white saturates; the texture's light does not.
        BlendCase{"AdditiveOpaque", BlendMode::Additive, {255, 255, 255, 255}},
        BlendCase{"AdditiveTintedHalf", BlendMode::Additive, {255, 128, 64, 128}},
        BlendCase{"AdditiveClearAddsNothing", BlendMode::Additive, {255, 0, 0, 0}},
        BlendCase{"PremultipliedOpaque", BlendMode::Premultiplied, {255, 255, 255, 255}},
        BlendCase{"PremultipliedBrighterThanAlpha", BlendMode::Premultiplied, {200, 100, 50, 128}},
        BlendCase{"PremultipliedClearIsPureLight", BlendMode::Premultiplied, {120, 60, 30, 0}},
        BlendCase{"PremultipliedBlackDarkens", BlendMode::Premultiplied, {0, 0, 0, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

// The mode belongs to one batch: the same picture and plain fills drawn afterwards through the
// plain form blend normally again.
TEST(BlendBatch, ModeDoesNotOutliveItsBatch) {
    auto texture = flatTexture(kTexel);
    const PixelSource source = texture->pixelSource();
    const Color4 tint{255, 200, 100, 200};
    for (BlendMode before : {BlendMode::Additive, BlendMode::Premultiplied}) {
        SCOPED_TRACE(static_cast<int>(before));
        auto canvas = OffscreenCanvas::create(kW, kH);
        ASSERT_NE(canvas, nullptr);
        canvas->beginFrame(kBackground);
        const Quad first[] = {upright({8, 8}, 4, tint, 4), turned({24, 8}, 6, tint, 4)};
        canvas->drawQuads(&source, first, 2, before);
        canvas->drawQuads(nullptr, first, 2, before);
        const Quad textured[] = {upright({8, 24}, 4, tint, 4), turned({24, 24}, 6, tint, 4)};
        const Quad solid[] = {upright({40, 24}, 4, tint, 4), turned({56, 24}, 6, tint, 4)};
        canvas->drawQuads(&source, textured, 2);
        canvas->drawQuads(nullptr, solid, 2);
        canvas->endFrame();
        const CapturedImage img = canvas->readPixels();
        const Color4 normalTexel = expected(BlendMode::Normal, kTexel, tint, kBackground);
        const Color4 normalFill =
            expected(BlendMode::Normal, {255, 255, 255, 255}, tint, kBackground);
        EXPECT_TRUE(near(at(img, 8, 24), normalTexel));
        EXPECT_TRUE(near(at(img, 24, 24), normalTexel));
        EXPECT_TRUE(near(at(img, 40, 24), normalFill));
        EXPECT_TRUE(near(at(img, 56, 24), normalFill));
    }
}

// A soft round dot: white, its alpha falling linearly from the middle to the rim.
std::shared_ptr<Texture> softDot(int size) {
    Image image(size, size);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float a = std::clamp(1 - d / r, 0.0f, 1.0f);
            image.setPixel(x, y, 0xFFFFFF00u | static_cast<uint32_t>(std::lround(a * 255)));
        }
    }
    return Texture::create(std::move(image), "soft dot");
}

// Two overlapping dots per mode, side by side: normal, additive, premultiplied.
TEST(BlendScreenshot, AdditiveDotsAreBrighterWhereTheyOverlap) {
    constexpr int width = 144, height = 56, dot = 32;
    constexpr Color4 night{20, 24, 48, 255};
    auto texture = softDot(dot);
    const PixelSource source = texture->pixelSource();
    const BlendMode modes[] = {BlendMode::Normal, BlendMode::Additive, BlendMode::Premultiplied};
    const Color4 tints[] = {{255, 150, 60, 255}, {255, 150, 60, 255}, {255, 150, 60, 128}};
    auto canvas = OffscreenCanvas::create(width, height);
    ASSERT_NE(canvas, nullptr);
    canvas->beginFrame(night);
    for (int k = 0; k < 3; ++k) {
        const float cx = 24 + 48.0f * k, cy = 28;
        const Quad pair[] = {upright({cx - 8, cy}, dot / 2.0f, tints[k], dot),
                             upright({cx + 8, cy}, dot / 2.0f, tints[k], dot)};
        canvas->drawQuads(&source, pair, 2, modes[k]);
    }
    canvas->endFrame();
    const CapturedImage img = canvas->readPixels();

    // The middle pixel of a pair spans 8..9 from the left centre and 7..8 from the right one;
    // the pixels 16 and 17 left of the middle lie as far from the left centre alone.
    auto overlap = [&](int k) { return at(img, 24 + 48 * k, 28); };
    auto single = [&](int k, int offset) { return at(img, 24 + 48 * k - offset, 28); };
    const Color4 add = overlap(1), normal = overlap(0);
    const Color4 near1 = single(1, 16), far1 = single(1, 17);
    EXPECT_EQ(add.r, 255) << "red saturates";
    EXPECT_NEAR(add.g, near1.g + far1.g - night.g, 2) << "the light of both dots";
    EXPECT_NEAR(add.b, near1.b + far1.b - night.b, 2);
    EXPECT_GT(add.g, normal.g + 40) << "brighter than normal blending";
    EXPECT_GT(add.b, normal.b + 10);
    EXPECT_GT(overlap(2).g, single(2, 16).g + 20) << "premultiplied light adds up too";
    EXPECT_TRUE(matchesReference(img, "blend_modes"));
}

}  // namespace
}  // namespace engine
