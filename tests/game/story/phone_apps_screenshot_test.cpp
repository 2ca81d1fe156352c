// Headless pictures of the timeline and the web search page inside the phone frame of the root
// scene, with the demo pack's posts, written to <build>/phone-app-shots/ for a look: the splash,
// the timeline at the top and scrolled to its end, the story shrinking over the home screen, and
// the search page typing, flashing its button and showing its result.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/widgets/list_area.h"
#include "game/app/GameScene.h"
#include "game/phone/Layer_GoogleSearch.h"
#include "game/phone/Layer_ListTwitterTweet.h"
#include "screen_shots.h"
#include "timeline_fixture.h"

namespace story_test {
namespace {

const std::string kShots = std::string(HB_BUILD_DIR) + "/phone-app-shots";

class PhoneAppShots : public PhoneAppTest {
  protected:
    void SetUp() override {
        PhoneAppTest::SetUp();
        // The story player stands where the caution screen would.
        scene_ = screen_shots::rootSceneWithoutFirstScreen(harness());
        ASSERT_NE(scene_, nullptr);
    }
    void shoot(const std::string& name) { screen_shots::writeShot(harness(), kShots, name); }
    // A story-player stand-in on the root scene holding the app.
    engine::Node* holder() {
        engine::Node* play = engine::Node::create();
        scene_->addChild(play, 3);
        return play;
    }
    engine::Node* scene_ = nullptr;
};

TEST_F(PhoneAppShots, Timeline) {
    engine::Node* play = holder();
    auto* timeline = Layer_ListTwitterTweet::create(ActionId::OpenTimelineWithSplash, 1, 7);
    ASSERT_NE(timeline, nullptr);
    play->addChild(timeline, 6, 103);
    timeline->handleAnimateSplashScreen();
    harness().advanceSeconds(1.0);
    shoot("timeline_splash");
    harness().advanceSeconds(2.2);
    shoot("timeline_top");
    timeline->listView()->showEnd();
    harness().advanceFrames(1);
    shoot("timeline_end");
}

TEST_F(PhoneAppShots, JumpOverTheHomeScreen) {
    writeScript("J", {{.action = 8, .condition = 1, .text = "見て、なつみのアカウント。",
                       .name = "ゆり", .silhouetteOne = "1", .image = "bg_rooftop"},
                      {.action = 26, .condition = 1, .text = "tuitter_5_7"}});
    game().setCurrentGameScene("J");
    game().setCurrentGameStepInScene(1, "J");
    Layer_GamePlay* play = Layer_GamePlay::create();
    ASSERT_NE(play, nullptr);
    scene_->addChild(play, Layer_GamePlay::kZInRootScene);
    harness().advanceSeconds(1.5);
    tapThroughText();
    harness().advanceSeconds(0.15);
    shoot("jump_shrinking");
    harness().advanceSeconds(0.45);
    shoot("jump_home_screen");
    harness().advanceSeconds(1.2);
    shoot("jump_timeline");
}

TEST_F(PhoneAppShots, WebSearch) {
    engine::Node* play = holder();
    auto* page = Layer_GoogleSearch::create("ヒカル 時計塔 鐘 消えた生徒", "img_search_result_tower");
    ASSERT_NE(page, nullptr);
    play->addChild(page, 6, 103);
    harness().advanceSeconds(1.5);
    shoot("search_query");
    harness().advanceSeconds(1.55);
    shoot("search_button");
    harness().advanceSeconds(0.4);
    shoot("search_sliding");
    harness().advanceSeconds(0.5);
    shoot("search_result");
}

}  // namespace
}  // namespace story_test
