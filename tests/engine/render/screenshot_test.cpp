// Screenshot tests: small scenes drawn headless and compared with reference PNGs, plus exact
// pixel checks at the points that show each rule.
#include <gtest/gtest.h>

#include "engine/render/clip_node.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/nine_slice_sprite.h"
#include "engine/render/sprite.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/texture.h"
#include "render_test_support.h"

namespace engine {
namespace {

using test::matchesReference;
using test::pixelAt;
using test::renderTree;

constexpr int kW = 120, kH = 200;
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF, kBlack = 0x000000FF;

// Pixel at design point (x, y) of a 1:1 view (design y up, pixel y down).
uint32_t at(const CapturedImage& img, int x, int y) {
    return pixelAt(img, x, kH - 1 - y);
}

ColorLayer* layer(Color4 c, float x, float y, float w, float h) {
    ColorLayer* l = ColorLayer::create(c, {w, h});
    l->setPosition(x, y);
    return l;
}

class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        test::useTestResources({kW, kH});
        root = Retained<Node>(Node::create());
    }
    Retained<Node> root;
};

TEST_F(Screenshot, DrawsByZOrderThenInsertionOrder) {
    Node* a = layer({255, 0, 0}, 10, 10, 60, 60);
    root->addChild(a, 1);
    root->addChild(layer({0, 255, 0}, 30, 30, 60, 60), 0);  // later, but lower z: under a
    root->addChild(layer({0, 0, 255}, 50, 50, 60, 60), 1);  // same z as a, later: over a
    a->addChild(layer({255, 255, 0}, -5, -5, 20, 20), -1);  // negative z: under its parent

    CapturedImage img = renderTree(root.get(), kW, kH);
    EXPECT_EQ(at(img, 40, 40), kRed);      // a over the green layer
    EXPECT_EQ(at(img, 85, 35), kGreen);    // green where nothing covers it
    EXPECT_EQ(at(img, 60, 60), kBlue);     // blue over a
    EXPECT_EQ(at(img, 7, 7), 0xFFFF00FF);  // the yellow child shows only outside its parent
    EXPECT_EQ(at(img, 12, 12), kRed);
    EXPECT_TRUE(matchesReference(img, "draw_order"));
}

TEST_F(Screenshot, AppliesRotationScaleAndTheParentChain) {
    Node* turned = Node::create();
    turned->setPosition(60, 100);
    turned->setRotation(90);  // clockwise: the child's x axis points down
    turned->addChild(layer({255, 0, 0}, 0, 0, 40, 10));
    root->addChild(turned);

    Node* outer = Node::create();
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition(5, 5);  // (10, 10) in the root after the outer scale
    inner->addChild(layer({0, 255, 0}, 0, 0, 10, 10));
    outer->addChild(inner);
    root->addChild(outer);

    ColorLayer* anchored = layer({0, 0, 255}, 90, 150, 20, 20);
    anchored->setAnchorPoint({0.5f, 0.5f});
    anchored->setScale(1.5f);  // 30x30 around (90, 150)
    root->addChild(anchored);

    CapturedImage img = renderTree(root.get(), kW, kH);
    EXPECT_EQ(at(img, 64, 80), kRed);  // below the pivot, not to its right
    EXPECT_EQ(at(img, 80, 96), kBlack);
    EXPECT_EQ(at(img, 20, 20), kGreen);  // scaled child spans (10,10)-(30,30)
    EXPECT_EQ(at(img, 29, 29), kGreen);
    EXPECT_EQ(at(img, 31, 31), kBlack);
    EXPECT_EQ(at(img, 76, 136), kBlue);
    EXPECT_EQ(at(img, 73, 133), kBlack);
    EXPECT_TRUE(matchesReference(img, "transforms"));
}

TEST_F(Screenshot, CascadesOpacityAndTint) {
    Node* half = Node::create();
    half->setOpacity(128);
    half->setColor({255, 0, 0});
    half->addChild(layer({255, 255, 255}, 10, 10, 30, 30));  // red at half strength
    ColorLayer* quarter = layer({255, 255, 255}, 50, 10, 30, 30);
    quarter->setOpacity(128);  // its own half times the parent's half
    half->addChild(quarter);
    root->addChild(half);

    Node* solid = Node::create();
    solid->setOpacity(128);
    solid->setCascadesOpacity(false);
    solid->addChild(layer({0, 255, 0}, 10, 60, 30, 30));  // not faded
    root->addChild(solid);

    CapturedImage img = renderTree(root.get(), kW, kH);
    auto red = [&](int x, int y) { return static_cast<int>(at(img, x, y) >> 24); };
    EXPECT_NEAR(red(20, 20), 128, 2);
    EXPECT_EQ(at(img, 20, 20) & 0x00FFFF00u, 0u);  // tinted: no green, no blue
    EXPECT_NEAR(red(60, 20), 64, 2);
    EXPECT_EQ(at(img, 20, 70), kGreen);
    EXPECT_TRUE(matchesReference(img, "cascade"));
}

// Every frame of a sheet made by a third-party packer (plain, trimmed, rotated, rotated and
// trimmed) must come out exactly as the frame's upright picture at its untrimmed size.
TEST_F(Screenshot, DrawsEveryFrameUprightAtItsUntrimmedSize) {
    ASSERT_TRUE(FrameCache::instance().addSheet("packed_mixed.plist"));
    for (const char* name :
         {"ui/bar_long.png", "bg_plain.png", "ui/bar_tall.png", "chars/silhouette_a.png",
          "ui/icon_trim_odd.png", "chars/silhouette_b.png", "ui/icon_trim_even.png"}) {
        SCOPED_TRACE(name);
        auto frame = FrameCache::instance().find(name);
        ASSERT_TRUE(frame);
        Retained<Node> scene(Node::create());
        Sprite* sprite = Sprite::createWithFrame(frame);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->contentSize(), frame->originalSize());
        EXPECT_EQ(sprite->describe(), name);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(10, 10);
        scene->addChild(sprite);

        CapturedImage img = renderTree(scene.get(), kW, kH, {}, {0, 0, 0, 0});
        Image upright = frame->extractUpright();
        const int top = kH - 10 - upright.height();
        int wrong = 0;
        for (int y = 0; y < upright.height(); ++y) {
            for (int x = 0; x < upright.width(); ++x) {
                uint32_t want = upright.pixel(x, y), got = pixelAt(img, 10 + x, top + y);
                uint32_t alpha = want & 0xFF;
                if (alpha == 0 ? (got & 0xFF) != 0 : (alpha == 255 && got != want)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels that differ from the upright frame";
        EXPECT_EQ(pixelAt(img, 9, top), 0u);  // nothing drawn left of the untrimmed box
        EXPECT_EQ(pixelAt(img, 10, top + upright.height()), 0u);  // nor below it
    }
    FrameCache::instance().removeSheet("packed_mixed.plist");
}

TEST_F(Screenshot, MirrorsWithFlipXAndShowsAFrameSheet) {
    ASSERT_TRUE(FrameCache::instance().addSheet("packed_mixed.plist"));
    float x = 15;
    for (const char* name : {"bg_plain.png", "chars/silhouette_a.png", "ui/icon_trim_odd.png"}) {
        for (bool flip : {false, true}) {
            Sprite* s = Sprite::create(name);
            ASSERT_NE(s, nullptr);
            s->setFlipX(flip);
            s->setPosition(x, 150);
            root->addChild(s);
            x += 18;
        }
    }
    Sprite* turned = Sprite::create("ui/bar_long.png");
    turned->setPosition(60, 60);
    turned->setRotation(30);
    turned->setScale(2);
    root->addChild(turned);
    EXPECT_EQ(Sprite::create("no_such_frame.png"), nullptr);
    CapturedImage img = renderTree(root.get(), kW, kH);
    EXPECT_TRUE(matchesReference(img, "sprites", 24));
    FrameCache::instance().removeSheet("packed_mixed.plist");
}

TEST_F(Screenshot, StretchesTheMiddleOfANinePatch) {
    NineSliceSprite* bubble = NineSliceSprite::create("bubble.9.png");
    ASSERT_NE(bubble, nullptr);
    bubble->setAnchorPoint({0, 0});
    bubble->setPosition(10, 10);
    bubble->setContentSize({40, 30});
    root->addChild(bubble);
    NineSliceSprite* grid = NineSliceSprite::create("plain_grid.png");
    ASSERT_NE(grid, nullptr);
    grid->setAnchorPoint({0, 0});
    grid->setPosition(10, 100);
    grid->setContentSize({60, 30});
    root->addChild(grid);

    CapturedImage img = renderTree(root.get(), kW, kH);
    // bubble: insets left 3, right 4, top 2, bottom 3; the marker border is not drawn.
    EXPECT_EQ(at(img, 10, 10), kRed);
    EXPECT_EQ(at(img, 12, 12), kRed);
    EXPECT_EQ(at(img, 13, 11), kGreen);  // bottom edge, stretched
    EXPECT_EQ(at(img, 30, 25), kBlue);   // middle, stretched both ways
    EXPECT_EQ(at(img, 46, 25), kGreen);  // right edge 4 wide: x 46..49
    EXPECT_EQ(at(img, 45, 25), kBlue);
    EXPECT_EQ(at(img, 49, 39), kRed);
    EXPECT_EQ(at(img, 49, 37), kGreen);  // top edge 2 high: y 38..39
    EXPECT_EQ(at(img, 9, 25), kBlack);
    EXPECT_EQ(at(img, 50, 25), kBlack);
    // grid: thirds (3 px) stay fixed, middle stretches to 54 x 24.
    EXPECT_EQ(at(img, 11, 101), kRed);
    EXPECT_EQ(at(img, 40, 115), kBlue);
    EXPECT_EQ(at(img, 68, 115), kGreen);
    EXPECT_TRUE(matchesReference(img, "nine_patch"));
}

TEST_F(Screenshot, ClipsChildrenOfAClipNode) {
    ClipNode* clip = ClipNode::create({50, 50});
    clip->setPosition(10, 10);
    clip->addChild(layer({255, 0, 0}, -20, -20, 100, 100));
    ClipNode* inner = ClipNode::create({100, 20});  // reaches out of the outer clip
    inner->setPosition(30, 0);
    inner->addChild(layer({0, 0, 255}, 0, 0, 200, 200));
    clip->addChild(inner);
    root->addChild(clip);
    root->addChild(layer({0, 255, 0}, 80, 80, 20, 20));  // drawn after the clip: not clipped

    CapturedImage img = renderTree(root.get(), kW, kH);
    EXPECT_EQ(at(img, 12, 12), kRed);
    EXPECT_EQ(at(img, 58, 58), kRed);
    EXPECT_EQ(at(img, 45, 20), kBlue);   // inside both clips
    EXPECT_EQ(at(img, 45, 35), kRed);    // above the inner clip
    EXPECT_EQ(at(img, 65, 20), kBlack);  // inside the inner clip, outside the outer one
    EXPECT_EQ(at(img, 61, 30), kBlack);
    EXPECT_EQ(at(img, 5, 5), kBlack);
    EXPECT_EQ(at(img, 90, 90), kGreen);

    clip->removeAllChildren();  // the hidden end of the clip goes too: no clipping, no imbalance
    clip->addChild(layer({255, 0, 0}, 0, 0, 100, 10));
    img = renderTree(root.get(), kW, kH);
    EXPECT_EQ(at(img, 105, 15), kRed);
    clip->restoreClipEnd();
    img = renderTree(root.get(), kW, kH);
    EXPECT_EQ(at(img, 105, 15), kBlack);
    EXPECT_EQ(at(img, 55, 15), kRed);
}

TEST_F(Screenshot, UploadsAPictureAgainWhenItsPixelsChange) {
    Image red(4, 4), blue(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            red.setPixel(x, y, kRed);
            blue.setPixel(x, y, kBlue);
        }
    }
    auto texture = Texture::create(red, "swatch");
    Sprite* sprite = Sprite::createWithFrame(SpriteFrame::wholeTexture("swatch", texture));
    sprite->setPosition(20, 20);
    root->addChild(sprite);
    auto canvas = OffscreenCanvas::create(kW, kH);
    auto draw = [&] {
        canvas->beginFrame({0, 0, 0, 255});
        root->visit(*canvas, DrawContext{});
        canvas->endFrame();
        return canvas->readPixels();
    };
    EXPECT_EQ(at(draw(), 20, 20), kRed);
    EXPECT_EQ(canvas->uploadedTextureCount(), 1u);
    texture->replaceImage(blue);
    EXPECT_EQ(at(draw(), 20, 20), kBlue);
    EXPECT_EQ(canvas->uploadedTextureCount(), 1u);  // the same texture, uploaded again
}

TEST_F(Screenshot, MapsDesignSpaceOntoTheViewportByExactFit) {
    root->addChild(layer({255, 0, 0}, 0, 0, 120, 200));  // lower-left quarter of a 240x400 design
    auto canvas = OffscreenCanvas::create(kW, kH, {240, 400});
    ASSERT_TRUE(canvas);
    canvas->setViewport({20, 0, 80, 200}, {240, 400});  // letterboxed: black bars left and right
    canvas->beginFrame({0, 0, 255, 255});
    root->visit(*canvas, DrawContext{});
    canvas->endFrame();
    CapturedImage img = canvas->readPixels();
    EXPECT_EQ(pixelAt(img, 10, 100), kBlack);   // left bar
    EXPECT_EQ(pixelAt(img, 110, 100), kBlack);  // right bar
    EXPECT_EQ(pixelAt(img, 25, 195), kRed);     // 40 px wide, 100 px high from the bottom left
    EXPECT_EQ(pixelAt(img, 58, 105), kRed);
    EXPECT_EQ(pixelAt(img, 62, 150), kBlue);
    EXPECT_EQ(pixelAt(img, 30, 95), kBlue);
}

TEST_F(Screenshot, DrawsWrappedJapaneseTextAndLetterColours) {
    Label* label =
        Label::create("吾輩は猫である。名前はまだ無い。", test::kSans, 16, 100, TextAlign::Center);
    ASSERT_TRUE(label->hasFont());
    label->setPosition(60, 150);
    label->setLetterColor(0, {255, 0, 0});
    root->addChild(label);
    Label* revealed = Label::create("どこで生れたか", test::kSans, 16);
    revealed->setPosition(60, 60);
    for (int i = 0; i < revealed->letterCount(); ++i)
        revealed->letter(i)->setOpacity(i < 3 ? 255 : 0);
    root->addChild(revealed);

    CapturedImage img = renderTree(root.get(), kW, kH);
    EXPECT_TRUE(matchesReference(img, "label_text", 24));
}

}  // namespace
}  // namespace engine
