// Headless pictures of the caution, title and end-of-chapter screens on the demo pack's art,
// inside the phone frame of the root scene, written to <build>/screens-shots/ for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/app/GameScene.h"
#include "game/screens/Layer_Caution.h"
#include "game/screens/Layer_EndGameScene.h"
#include "game/screens/Layer_Top.h"
#include "game/state/GameController.h"
#include "screen_shots.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// Adds one screen at a time to a running root scene, lets it play for a set time, writes a picture
// into this folder and removes the screen again, with the game state set before each screen is
// created.
const std::string kShots = std::string(HB_BUILD_DIR) + "/screens-shots";

class ScreenShots : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The base set-up leaves an empty root running; this scene takes its place, so screens go
        // into scene_ and not root().
        scene_ = GameScene::createScene();
        ASSERT_NE(scene_, nullptr);
        harness().runScene(scene_);
        harness().advanceFrames(2);
    }
    void shoot(engine::Node* screen, int z, const std::string& name, double seconds) {
        ASSERT_NE(screen, nullptr);
        scene_->addChild(screen, z);
        harness().advanceSeconds(seconds);
        screen_shots::writeShot(harness(), kShots, name);
        screen->removeFromParent();
    }
    engine::Node* scene_ = nullptr;
};

TEST_F(ScreenShots, CautionTitleAndEndOfChapter) {
    // At 3.2 s the notice, due at 2.5 s, is up and the change to the title at 5 s has not begun.
    shoot(Layer_Caution::create(), 2, "caution_notice", 3.2);
    shoot(Layer_Top::create(), 2, "title_fresh", 1.2);
    GameController::getInstance().setShowContinueGame(true);
    shoot(Layer_Top::create(), 2, "title_continue", 1.2);
    // Covers a single main offer, double offers, single side-story offers and, with "IORI", the
    // closing card.
    for (const char* scene : {"1", "4", "5", "10", "YURI6", "IORI"}) {
        GameController::getInstance().setCurrentGameScene(scene);
        shoot(Layer_EndGameScene::create(), 6, std::string("end_after_") + scene, 1.2);
    }
}

}  // namespace
}  // namespace screens_test
