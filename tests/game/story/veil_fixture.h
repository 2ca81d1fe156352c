// Shared set-up of the veil tests: the screen tests' stage, store and demo pack, plus the story
// sheets the veil's buttons and pictures come from, a story-player stand-in node in the root
// scene to hold the veil, and helpers to make a veil and read it.
#pragma once

#include <string>

#include "engine/render/label.h"
#include "game/base/Utils.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/state/GameController.h"
#include "screens_fixture.h"

namespace veil_test {

// The sheet of the menu buttons, and the one holding a full-screen picture.
inline constexpr const char* kButtonSheet = "novel_story_0001.plist";
inline constexpr const char* kPictureSheet = "novel_story_0019.plist";
inline constexpr const char* kPicture = "img_pic_phone_found";

class VeilTest : public screens_test::ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        Utils::loadUpSpriteFrameCached(kButtonSheet);
        Utils::loadUpSpriteFrameCached(kPictureSheet);
        story_ = engine::Node::create();
        root()->addChild(story_, 3);
    }
    void TearDown() override {
        Utils::getInstance().stopActionText();  // no call-back left behind for the next test
        Utils::removeSpriteFrameCached(kButtonSheet);
        Utils::removeSpriteFrameCached(kPictureSheet);
        ScreensTest::TearDown();
    }

    // A veil made and put in the story player as the story player does (tag 104, z 7).
    Layer_Mask* addVeil(const std::string& text, ActionId kind, const std::string& picture = "",
                        Layer_Mask::Callback shown = nullptr) {
        Layer_Mask* veil = Layer_Mask::create(text, kind, picture, std::move(shown));
        EXPECT_NE(veil, nullptr);
        if (veil != nullptr) story_->addChild(veil, 7, 104);
        return veil;
    }

    engine::Node* story() const { return story_; }

  private:
    engine::Node* story_ = nullptr;
};

// The letters' opacities (the letters with a picture).
inline std::vector<int> letterOpacities(engine::Label& label) {
    std::vector<int> out;
    for (int i = 0; i < label.letterCount(); ++i) {
        if (engine::Node* letter = label.letter(i)) out.push_back(letter->opacity());
    }
    return out;
}

}  // namespace veil_test
