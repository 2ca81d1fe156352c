// Headless pictures of veils inside the phone frame of the root scene, over a stage picture,
// written to <build>/veil-shots/ for a look: a see-through coloured veil with its text, an
// opaque coloured veil after its text has appeared, a picture veil and a missing picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/sprite.h"
#include "game/app/GameScene.h"
#include "veil_fixture.h"

namespace veil_test {
namespace {

const std::string kShots = std::string(HB_BUILD_DIR) + "/veil-shots";
constexpr const char* kStageSheet = "novel_story_0003.plist";

class VeilShots : public VeilTest {
  protected:
    void SetUp() override {
        VeilTest::SetUp();
        std::filesystem::create_directories(kShots);
        Utils::loadUpSpriteFrameCached(kStageSheet);
        scene_ = GameScene::createScene();
        ASSERT_NE(scene_, nullptr);
        harness().runScene(scene_);
        harness().advanceFrames(2);
    }
    void TearDown() override {
        Utils::removeSpriteFrameCached(kStageSheet);
        VeilTest::TearDown();
    }
    // The stage picture and the veil over it in a story-player stand-in, after `seconds`.
    void shoot(const std::string& name, const std::string& text, ActionId kind,
               const std::string& picture, double seconds) {
        engine::Node* play = engine::Node::create();
        scene_->addChild(play, 3);
        Layer_Mask* veil = Layer_Mask::create(text, kind, picture, nullptr);
        ASSERT_NE(veil, nullptr);
        engine::Sprite* stage = engine::Sprite::create("bg_street_rain.png");
        ASSERT_NE(stage, nullptr);
        stage->setPosition(veil->screenOrigin +
                           engine::Vec2{veil->screenSize.width / 2, veil->screenSize.height / 2});
        play->addChild(stage, 0);
        play->addChild(veil, kind == ActionId::ShowPicture ? 6 : 7);
        harness().advanceSeconds(seconds);
        const std::string path = kShots + "/" + name + ".png";
        ASSERT_TRUE(harness().screenshot(path));
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
        play->removeFromParent();
    }
    engine::Node* scene_ = nullptr;
};

TEST_F(VeilShots, ColouredVeilsAndPictures) {
    GameController::getInstance().setUserName("アキラ");
    GameController::getInstance().setTextSpeed(0.04f);
    shoot("text_blue_see_through",
          "雨の音だけが、ヒカルの耳に残っていた。\n誰もいないはずの時計塔で。",
          ActionId::MaskTextBlue, "", 1.2);
    shoot("narration_pink", "その日、ヒカルは一通のメッセージを受け取った。差出人の名前はない。",
          ActionId::MaskNarrationPink, "", 3.0);
    shoot("picture", "", ActionId::ShowPicture, kPicture, 0.5);
    shoot("picture_missing", "", ActionId::ShowPicture, "img_pic_not_drawn", 0.5);
}

}  // namespace
}  // namespace veil_test
