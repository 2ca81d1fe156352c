// FrameAnimation on the stage clock, and the harness's screenshot hook.
#include "engine/render/frame_animation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/harness/harness.h"
#include "engine/render/color_layer.h"
#include "engine/render/sprite.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/image.h"
#include "engine/resources/resource_files.h"
#include "render_test_support.h"

namespace engine {
namespace {

// Supplies three different frames to play, in order, and a fourth, original, that is not among
// them, so a restored sprite cannot be mistaken for one still showing an animation frame.
class FrameAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::useTestResources({120, 200});
        ASSERT_TRUE(FrameCache::instance().addSheet("packed_mixed.plist"));
        for (const char* name : {"ui/bar_long.png", "ui/bar_tall.png", "bg_plain.png"})
            frames.push_back(FrameCache::instance().find(name));
        original = FrameCache::instance().find("ui/icon_trim_odd.png");
    }
    // The cache outlives the test, so the sheet is taken out again; the frames held here stay
    // valid through their shared pointers.
    void TearDown() override { FrameCache::instance().removeSheet("packed_mixed.plist"); }

    std::vector<std::shared_ptr<SpriteFrame>> frames;
    std::shared_ptr<SpriteFrame> original;
};

TEST_F(FrameAnimationTest, ShowsEachFrameForItsDelayThenRestoresOrKeepsTheLast) {
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restoring" : "keeping the last frame");
        // At 60 frames a second a delay of 0.1 s is 6 frames, so the three pictures change at
        // frames 6 and 12 and end at 18. The checks sit on the last frame before a change and on
        // the change itself.
        Harness harness({{120, 200}, {120, 200}, 60});
        Node* scene = Node::create();
        Sprite* sprite = Sprite::createWithFrame(original);
        scene->addChild(sprite);
        harness.runScene(scene);
        sprite->startAction(FrameAnimation::create(frames, 0.1, restore));  // 6 frames each
        harness.advanceFrames(1);
        EXPECT_EQ(sprite->frame(), frames[0]);
        harness.advanceFrames(4);  // frame 5
        EXPECT_EQ(sprite->frame(), frames[0]);
        harness.advanceFrames(1);  // frame 6: 0.1 s
        EXPECT_EQ(sprite->frame(), frames[1]);
        EXPECT_EQ(sprite->contentSize(), frames[1]->originalSize());
        harness.advanceFrames(6);  // 0.2 s
        EXPECT_EQ(sprite->frame(), frames[2]);
        harness.advanceFrames(5);  // frame 17
        EXPECT_EQ(sprite->frame(), frames[2]);
        harness.advanceFrames(1);  // 0.3 s: the end
        EXPECT_EQ(sprite->frame(), restore ? original : frames[2]);
        // The action removes itself at its end in both modes.
        EXPECT_EQ(sprite->actionCount(), 0);
    }
}

TEST_F(FrameAnimationTest, DoesNothingOnANodeThatIsNotASprite) {
    Harness harness({{120, 200}, {120, 200}, 60});
    Node* scene = Node::create();
    harness.runScene(scene);
    scene->startAction(FrameAnimation::create(frames, 0.1, true));
    // Half a second, well past the 0.3 s the animation lasts: on a plain node it must still come
    // to its end and not stay attached.
    harness.advanceFrames(30);
    EXPECT_EQ(scene->actionCount(), 0);
}

TEST(HarnessScreenshot, WritesTheRunningSceneAtTheViewSize) {
    // The view is half the design's size, so the layer, 60 of 120 units wide, fills the first 30
    // of the screenshot's 60 columns.
    Harness harness({{60, 100}, {120, 200}, 60});
    Node* scene = Node::create();
    scene->addChild(ColorLayer::create({255, 0, 0, 255}, {60, 200}));  // the left half
    harness.runScene(scene);
    harness.advanceFrames(1);
    const std::string path = std::string(HB_BUILD_DIR) + "/render-shots/harness_shot.png";
    // The folder has to exist first: as the last check shows, a screenshot into a missing one
    // fails.
    std::filesystem::create_directories(std::string(HB_BUILD_DIR) + "/render-shots");
    ASSERT_TRUE(harness.screenshot(path));
    ResourceFiles::instance().setRoot("/");
    // A file that cannot be read becomes an empty string, which fails to decode and is caught by
    // the assertion below.
    auto image = Image::decode(ResourceFiles::readResolved(path).value_or(""));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 60);
    EXPECT_EQ(image->height(), 100);
    // Pixels read as red, green, blue, alpha from the top byte: column 10 is on the layer, column
    // 50 on the opaque black background.
    EXPECT_EQ(image->pixel(10, 50), 0xFF0000FFu);
    EXPECT_EQ(image->pixel(50, 50), 0x000000FFu);
    EXPECT_FALSE(harness.screenshot("/no/such/folder/shot.png"));
}

}  // namespace
}  // namespace engine
