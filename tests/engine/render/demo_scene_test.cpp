// The host's demo scene, built and played headless: everything it shows is there, and its
// screenshots (mid-reveal and after it) are written for a look.
#include "host/demo_scene.cpp"  // the host program's source, compiled into this test

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/harness/harness.h"
#include "engine/render/label.h"
#include "render_test_support.h"

namespace engine {
namespace {

TEST(DemoScene, ShowsLayersSpritesBubbleAndRevealsTheStory) {
    Harness harness;
    test::useTestResources({750, 1334});
    harness.runScene(makeDemoScene());
    EXPECT_GE(harness.findAllOfType("ColorLayer").size(), 4u);
    EXPECT_GE(harness.findAllOfType("Sprite").size(), 6u);
    EXPECT_NE(harness.findType("NineSliceSprite"), nullptr);
    EXPECT_GE(harness.findAllOfType("Label").size(), 2u);
    auto* story = static_cast<Label*>(harness.scene()->findChild("story"));
    ASSERT_NE(story, nullptr);
    EXPECT_GT(story->lineCount(), 3);

    const std::string dir = std::string(HB_BUILD_DIR) + "/render-shots";
    std::filesystem::create_directories(dir);
    harness.advanceSeconds(1.0);  // 25 letters in
    EXPECT_EQ(story->letter(0)->opacity(), 255);
    EXPECT_EQ(story->letter(60)->opacity(), 0);
    EXPECT_TRUE(harness.screenshot(dir + "/demo_reveal.png"));
    harness.advanceSeconds(6.0);
    EXPECT_EQ(story->letter(story->letterCount() - 1)->opacity(), 255);
    EXPECT_TRUE(harness.screenshot(dir + "/demo_done.png"));
    FrameCache::instance().removeSheet("packed_mixed.plist");
}

}  // namespace
}  // namespace engine
