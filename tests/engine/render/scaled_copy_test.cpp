// A software canvas that shows the design at another size keeps a scaled copy of each picture
// drawn at the same scaled size on consecutive frames and draws it unscaled: the frames come out
// exactly as when every copy is scaled as it is drawn, a picture whose pixels change is drawn
// with its new pixels, copies stay within their memory budget, and a picture whose size changes
// every frame (a pulse) keeps no copies.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/offscreen_canvas.h"
#include "engine/render/sprite.h"
#include "engine/resources/sprite_frame.h"
#include "engine/resources/texture.h"

namespace {

using namespace engine;

// A 60x45 picture with a gradient, a hard edge and see-through parts, so filtering shows.
Image patterned(uint32_t tint) {
    Image image(60, 45);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 60; ++x) {
            const uint32_t r = static_cast<uint32_t>(x * 4), g = static_cast<uint32_t>(y * 5);
            const uint32_t a = (x / 7 + y / 5) % 3 == 0 ? 0 : (x < 30 ? 255 : 140);
            image.setPixel(x, y, (r << 24 | g << 16 | tint << 8 | a));
        }
    return image;
}

// Two canvases of 100x100 pixels showing a 150x150 design: one keeps scaled copies, one not.
struct Canvases {
    std::unique_ptr<OffscreenCanvas> keeping = OffscreenCanvas::create(100, 100, {150, 150});
    std::unique_ptr<OffscreenCanvas> scaling = OffscreenCanvas::create(100, 100, {150, 150});
    Canvases() { scaling->setKeepsScaledCopies(false); }

    static CapturedImage draw(OffscreenCanvas& canvas, Node& tree) {
        canvas.beginFrame({20, 30, 40, 255});
        tree.visit(canvas, DrawContext{});
        canvas.endFrame();
        return canvas.readPixels();
    }
};

TEST(ScaledCopies, FramesMatchScalingEveryCopyAndFollowThePicture) {
    Canvases c;
    ASSERT_TRUE(c.keeping && c.scaling);
    auto texture = Texture::create(patterned(90), "patterned");
    Retained<Sprite> sprite(Sprite::createWithFrame(SpriteFrame::wholeTexture("p", texture)));
    sprite->setPosition(71.3f, 80.6f);
    sprite->setOpacity(200);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(Canvases::draw(*c.keeping, *sprite).rgba, Canvases::draw(*c.scaling, *sprite).rgba);
    }
    EXPECT_EQ(c.keeping->scaledCopyCount(), 1u);
    EXPECT_EQ(c.scaling->scaledCopyCount(), 0u);

    texture->replaceImage(patterned(10));  // new pixels: the kept copy must not be drawn
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(Canvases::draw(*c.keeping, *sprite).rgba, Canvases::draw(*c.scaling, *sprite).rgba);
    }
}

TEST(ScaledCopies, CopiesBeyondTheBudgetAreDrawnScaledAsTheyAre) {
    Canvases c;
    ASSERT_TRUE(c.keeping && c.scaling);
    // Room for one copy of a 60x45 picture drawn at 40x30.
    c.keeping->setScaledCopyBudget(40 * 30 * 4);
    Retained<Node> both(Node::create());
    for (uint32_t tint : {30u, 160u}) {
        auto* sprite = Sprite::createWithFrame(
            SpriteFrame::wholeTexture("p", Texture::create(patterned(tint), "patterned")));
        sprite->setPosition(40.0f + static_cast<float>(tint) / 3, 75);
        both->addChild(sprite);
    }
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(Canvases::draw(*c.keeping, *both).rgba, Canvases::draw(*c.scaling, *both).rgba);
    }
    EXPECT_EQ(c.keeping->scaledCopyCount(), 1u);
    EXPECT_EQ(c.keeping->scaledCopyBytes(), 40u * 30 * 4);
}

TEST(ScaledCopies, APictureGrowingEveryFrameKeepsNone) {
    Canvases c;
    ASSERT_TRUE(c.keeping && c.scaling);
    Retained<Sprite> sprite(Sprite::createWithFrame(
        SpriteFrame::wholeTexture("p", Texture::create(patterned(200), "patterned"))));
    sprite->setPosition(75, 75);
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        sprite->setScale(1.0f + 0.1f * static_cast<float>(frame));  // 4 to 6 pixels more a frame
        EXPECT_EQ(Canvases::draw(*c.keeping, *sprite).rgba, Canvases::draw(*c.scaling, *sprite).rgba);
    }
    EXPECT_EQ(c.keeping->scaledCopyCount(), 0u);
}

}  // namespace
