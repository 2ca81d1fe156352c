// Headless pictures of the pause menu and the quit confirmation over a talk step, inside the
// phone frame of the root scene, written to <build>/pause-shots/ for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/app/GameScene.h"
#include "pause_fixture.h"

namespace story_test {
namespace {

const std::string kShots = std::string(HB_BUILD_DIR) + "/pause-shots";

using PauseShots = PauseTest;

TEST_F(PauseShots, TheMenuAndTheConfirmationOverATalkStep) {
    std::filesystem::create_directories(kShots);
    engine::Node* scene = GameScene::createScene();
    ASSERT_NE(scene, nullptr);
    harness().runScene(scene);
    harness().advanceFrames(2);

    writeScript("3", {{.action = 8,
                       .text = "雨の音だけが、ヒカルの耳に残っていた。",
                       .name = "ヒカル",
                       .image = "bg_street_rain"},
                      {.action = 8, .text = "次"}});
    game().setCurrentGameScene("3");
    game().setCurrentGameStepInScene(1, "3");
    Layer_GamePlay* play = Layer_GamePlay::create();
    ASSERT_NE(play, nullptr);
    scene->addChild(play, Layer_GamePlay::kZInRootScene);
    advance(2.0);

    Layer_PauseGame* menu = openPauseMenu(play);
    ASSERT_NE(menu, nullptr);
    const std::string menuShot = kShots + "/pause_menu.png";
    ASSERT_TRUE(harness().screenshot(menuShot));
    EXPECT_GT(std::filesystem::file_size(menuShot), 10000u);

    tapNode(menu->quitButton());
    advance(1.0);
    ASSERT_NE(childOfType<Layer_StopGamePlay>(play), nullptr);
    const std::string confirmShot = kShots + "/quit_confirmation.png";
    ASSERT_TRUE(harness().screenshot(confirmShot));
    EXPECT_GT(std::filesystem::file_size(confirmShot), 10000u);
}

}  // namespace
}  // namespace story_test
