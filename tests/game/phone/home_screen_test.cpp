// The phone's home screen: wallpaper, dock and the icon grid where the layout puts them, the grid
// following a taller banner, and every tap swallowed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/widgets/image_button.h"
#include "game/phone/AppNames.h"
#include "game/app/GameScene.h"
#include "game/phone/Layer_SelectApp.h"
#include "game/platform/DesktopHostBridge.h"
#include "game/platform/HostBridge.h"
#include "tests/game/story/story_fixture.h"

namespace story_test {
namespace {

// Builds the home screen on the root scene and compares its children with positions worked out
// anew from the screen size, the banner height and the icon size. Buttons are found by the picture
// they show, so the sheet loaded in the set-up must be there before the screen is created. One
// test changes the host bridge to get a taller banner, and the tear-down puts the default back for
// the tests after it.
constexpr const char* kHomeSheet = "novel_fake_0001.plist";

class HomeScreen : public StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        Utils::loadUpSpriteFrameCached(kHomeSheet);
    }
    void TearDown() override {
        Utils::removeSpriteFrameCached(kHomeSheet);
        // The bridge outlives a test, so without this a taller banner would shift the layout in
        // later tests.
        HostBridge::install(std::make_unique<DesktopHostBridge>(DesktopHostBridge::Metrics{}));
        StoryTest::TearDown();
    }

    // The z-order matters where the screen has to lie over a running story; the one frame lets the
    // new layer run before it is measured or tapped.
    Layer_SelectApp* openHome(int z = 1) {
        Layer_SelectApp* home = Layer_SelectApp::create();
        EXPECT_NE(home, nullptr);
        root()->addChild(home, z);
        harness().advanceFrames(1);
        return home;
    }

    // The buttons of the home screen by their normal picture.
    static std::map<std::string, engine::ImageButton*> buttons(Layer_SelectApp* home) {
        std::map<std::string, engine::ImageButton*> out;
        for (engine::Node* child : home->children()) {
            // Two buttons with the same picture would share one entry, so a check of the map's
            // size also shows that the pictures differ.
            if (auto* b = dynamic_cast<engine::ImageButton*>(child)) out[b->normalImage()] = b;
        }
        return out;
    }
};

TEST_F(HomeScreen, DockAndGridStandWhereTheLayoutPutsThem) {
    Layer_SelectApp* home = openHome();
    const engine::Vec2 o = home->screenOrigin;
    const engine::Size s = home->screenSize;
    const float banner = Utils::getBannerAdHeight();
    auto all = buttons(home);
    // Four dock buttons and fifteen app icons.
    ASSERT_EQ(all.size(), 19u);

    // The demo's icons are all 124 x 124.
    const float icon = 124, gap = (s.width - 4 * icon) / 5;
    const float dockTop = o.y + banner + 2 * gap + icon;
    for (int c = 0; c < 4; ++c) {
        engine::ImageButton* dock = all.at(Layer_SelectApp::kDockFrames[c]);
        EXPECT_FLOAT_EQ(dock->position().x, o.x + gap + icon / 2 + c * (icon + gap)) << c;
        EXPECT_FLOAT_EQ(dock->position().y, o.y + banner + gap + icon / 2) << c;
        EXPECT_EQ(dock->zOrder(), 5);
    }
    bool stripFound = false;
    for (engine::Node* child : home->children()) {
        // The screen cover is left out so that it cannot be taken for the strip behind the dock.
        if (child->typeName() != "ColorLayer" || child == home->screenCover) continue;
        stripFound = true;
        EXPECT_EQ(child->position(), (engine::Vec2{o.x, o.y + banner}));
        EXPECT_FLOAT_EQ(child->contentSize().height, 2 * gap + icon);
        EXPECT_EQ(child->zOrder(), 3);
    }
    EXPECT_TRUE(stripFound);

    for (int i = 0; i < Layer_SelectApp::kAppCount; ++i) {
        SCOPED_TRACE(i);
        engine::ImageButton* b = all.at(Layer_SelectApp::appIconFrame(i));
        EXPECT_EQ(b->actionTag(), i);
        ASSERT_EQ(b->children().size() > 0, true);
        engine::Label* name = nullptr;
        for (engine::Node* n : b->children()) {
            // Picks the label by its text, so other labels on the button do not matter; name stays
            // null if none fits.
            if (auto* l = dynamic_cast<engine::Label*>(n); l && l->text() == APP_NAMES[i]) name = l;
        }
        ASSERT_NE(name, nullptr);
        const float labelH = name->contentSize().height;
        // Measured from the icon's lower edge at 0: the name's upper edge lies 20 below it, and
        // half its height leads to the centre.
        EXPECT_FLOAT_EQ(name->position().y, -labelH / 2 - 20);
        // Row 0 is the top one. Icon 5 stands in column 1 of row 1, two row steps above the bottom
        // row; icon 14 stands in column 2 of row 3.
        const int column = i % 4, row = i / 4;
        EXPECT_FLOAT_EQ(b->position().x, all.at(Layer_SelectApp::kDockFrames[column])->position().x);
        // The bottom row's names end one gap above the dock; rows stand a name and an icon apart.
        const float y = dockTop + gap + 20 + labelH + icon / 2 + (3 - row) * (gap + 20 + labelH + icon);
        EXPECT_NEAR(b->position().y, y, 0.01);
    }
    // The last row holds icons 12 to 14 in the three leftmost columns.
    EXPECT_FLOAT_EQ(all.at("img_app_14.png")->position().x,
                    all.at("img_app_config.png")->position().x);
}

TEST_F(HomeScreen, ATallerBannerLiftsTheDockAndTheGridAlike) {
    // Opens, measures and removes a screen of its own each time, so the second call sees a layout
    // built with the new banner height.
    auto positions = [this] {
        Layer_SelectApp* home = openHome();
        std::map<std::string, engine::Vec2> out;
        for (auto& [name, b] : buttons(home)) out[name] = b->position();
        home->removeFromParent();
        return out;
    };
    const float bannerBefore = Utils::getBannerAdHeight();
    const auto before = positions();
    HostBridge::install(std::make_unique<DesktopHostBridge>(DesktopHostBridge::Metrics{3.0f}));
    const float lift = Utils::getBannerAdHeight() - bannerBefore;
    // Without a real lift the comparison below would pass without showing anything.
    ASSERT_GT(lift, 0);
    const auto after = positions();
    ASSERT_EQ(before.size(), after.size());
    for (auto& [name, at] : before) {
        EXPECT_FLOAT_EQ(after.at(name).x, at.x) << name;
        EXPECT_NEAR(after.at(name).y, at.y + lift, 0.01) << name;
    }
}

TEST_F(HomeScreen, TapsOnIconsAndDockChangeNothingAndReachNothingBeneath) {
    writeScript("1", {{.text = "一"}, {.text = "二"}, {.text = "三"}});
    startStory("1", 1);
    // Gives the first text time to finish, so that a tap leaking through would move the story on.
    advance(3);
    Layer_SelectApp* home = openHome(10);
    auto all = buttons(home);
    // The first and the last icon of the grid and one from the dock.
    for (const char* frame : {"img_app_0.png", "img_app_14.png", "img_app_web.png"}) {
        harness().tap(home->toWorld(all.at(frame)->position()));
    }
    tapStory();
    advance(1);
    EXPECT_EQ(storedStep(), 1);
    // The story and the home screen; an app opened on the root by a tap would be a third child.
    EXPECT_EQ(root()->children().size(), 2u);
}

TEST_F(HomeScreen, MissingPicturesAreLeftOut) {
    // Dropped before the screen is created, so no button finds its picture.
    Utils::removeSpriteFrameCached(kHomeSheet);
    Layer_SelectApp* home = openHome();
    EXPECT_TRUE(buttons(home).empty());
    for (engine::Node* child : home->children()) {
        if (child == home->phoneScreenSprite) continue;
        EXPECT_NE(child->typeName(), "Sprite") << child->describe();
    }
}

TEST_F(HomeScreen, PictureInThePhoneFrame) {
    const std::string shots = std::string(HB_BUILD_DIR) + "/phone-shots";
    std::filesystem::create_directories(shots);
    // Uses the game's real root scene, so the picture shows the home screen inside the phone
    // frame.
    engine::Node* scene = GameScene::createScene();
    ASSERT_NE(scene, nullptr);
    harness().runScene(scene);
    harness().advanceFrames(2);
    Layer_SelectApp* home = Layer_SelectApp::create();
    ASSERT_NE(home, nullptr);
    // Above the caution screen that the root scene opens with.
    scene->addChild(home, 5);
    harness().advanceFrames(1);
    const std::string path = shots + "/home_screen.png";
    ASSERT_TRUE(harness().screenshot(path));
    // Rules out an empty or broken file; what the picture shows is left to the eye.
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
}

}  // namespace
}  // namespace story_test
