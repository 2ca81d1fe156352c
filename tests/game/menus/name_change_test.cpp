// The name-change dialog over the settings: editing, the empty-name warning, the confirmation,
// storing the name and announcing it, and what the story player does with both settings events.
#include <gtest/gtest.h>

#include "engine/render/label.h"
#include "engine/services/audio_player.h"
#include "engine/widgets/text_field.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/screens/Layer_ChangeName.h"
#include "game/screens/Layer_PauseGame.h"
#include "game/screens/Layer_Setting.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

class NameChange : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        listener_ = engine::Stage::instance().events().listen(
            Layer_ChangeName::kEventChangeUserName, 1, [this](void*) { ++announced_; });
    }
    void TearDown() override {
        engine::Stage::instance().events().unlisten(listener_);
        MenusTest::TearDown();
    }
    // The settings on the root, and the dialog opened by its name button.
    Layer_ChangeName* openDialog() {
        settings_ = Layer_Setting::create();
        root()->addChild(settings_, 6);
        advance(1.0);
        tapNode(buttonNamed(settings_, "主人公の名前を変更"));
        advance(1.0);
        return childOfType<Layer_ChangeName>(settings_);
    }
    // Replaces the box's text the way a player does: select it, delete it, type.
    void retype(Layer_ChangeName* dialog, const std::string& text) {
        tapNode(dialog->nameEditBox);
        for (int i = 0; i < 60; ++i) harness().pressKey(engine::Key::Backspace);
        if (!text.empty()) harness().typeText(text);
    }
    bool placeholderShown(Layer_ChangeName* dialog) {
        return dialog->nameEditBox->findChild(Layer_ChangeName::kTagPlaceholder)->isVisible();
    }

    Layer_Setting* settings_ = nullptr;
    int announced_ = 0;
    engine::EventBus::ListenerId listener_ = 0;
};

TEST_F(NameChange, TheBoxShowsTheNameAndTheGrayPlaceholderOnlyWhenEmpty) {
    game().setUserName("ユウ");
    Layer_ChangeName* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->zOrder(), Layer_Setting::kZNameDialog);
    EXPECT_EQ(dialog->nameEditBox->text(), "ユウ");
    EXPECT_EQ(dialog->nameEditBox->maxLength(), 50);
    EXPECT_FALSE(placeholderShown(dialog));
    retype(dialog, "");
    EXPECT_TRUE(placeholderShown(dialog));
    auto* placeholder = static_cast<engine::Label*>(
        dialog->nameEditBox->findChild(Layer_ChangeName::kTagPlaceholder));
    EXPECT_EQ(placeholder->text(), "ヒカル");
    // Kana being composed through the input method push the placeholder aside too.
    dialog->nameEditBox->setComposition("か");
    harness().advanceFrames(1);
    EXPECT_FALSE(placeholderShown(dialog));
    EXPECT_EQ(dialog->nameEditBox->displayedText(), "か");
    dialog->nameEditBox->setComposition("");
    harness().advanceFrames(1);
    EXPECT_TRUE(placeholderShown(dialog));
    harness().typeText("ア");
    EXPECT_FALSE(placeholderShown(dialog));
}

TEST_F(NameChange, AnEmptyNameIsRefusedWithAWarning) {
    Layer_ChangeName* dialog = openDialog();
    retype(dialog, "");
    tapNode(dialog->decideButton);
    ASSERT_EQ(device().messageBoxes.size(), 1u);
    EXPECT_EQ(device().messageBoxes[0].message, "Username cannot be empty");
    EXPECT_EQ(device().messageBoxes[0].title, "Warning");
    EXPECT_TRUE(dialog->nameEditBox->isVisible());
    EXPECT_FALSE(dialog->yesButton->isVisible());
    EXPECT_EQ(game().getUserName(), "ヒカル");
}

TEST_F(NameChange, NoGoesBackToEditingWithTheTextKeptAndYesStoresIt) {
    Layer_ChangeName* dialog = openDialog();
    retype(dialog, "  ");  // only spaces is a name
    tapNode(dialog->decideButton);
    EXPECT_FALSE(dialog->nameEditBox->isVisible());
    EXPECT_FALSE(dialog->decideButton->isVisible());
    EXPECT_TRUE(dialog->confirmQuestionLabel->isVisible());
    EXPECT_TRUE(dialog->confirmNoteLabel->isVisible());
    advance(1.0);
    tapNode(dialog->noButton);
    EXPECT_TRUE(dialog->nameEditBox->isVisible());
    EXPECT_FALSE(dialog->yesButton->isVisible());
    EXPECT_EQ(dialog->nameEditBox->text(), "  ");
    EXPECT_EQ(announced_, 0);

    retype(dialog, "ミナト");
    tapNode(dialog->decideButton);
    advance(1.0);
    engine::Weak<Layer_ChangeName> weak(dialog);
    tapNode(dialog->yesButton);
    harness().advanceFrames(1);
    EXPECT_EQ(game().getUserName(), "ミナト");
    EXPECT_EQ(announced_, 1);
    EXPECT_EQ(weak.get(), nullptr) << "the dialog closed";
    EXPECT_NE(childOfType<Layer_Setting>(root()), nullptr) << "the settings stay";
}

TEST_F(NameChange, TheCloseButtonKeepsTheOldName) {
    Layer_ChangeName* dialog = openDialog();
    retype(dialog, "ミナト");
    tapNode(buttonNamed(dialog, "btn_popupclose.png"));
    harness().advanceFrames(1);
    EXPECT_EQ(childOfType<Layer_ChangeName>(settings_), nullptr);
    EXPECT_EQ(game().getUserName(), "ヒカル");
    EXPECT_EQ(announced_, 0);
}

// Names are cut at 50 characters, never inside one; line feeds do not get in; the stored name
// reads back the same after a restart, whatever signs it holds.
TEST_F(NameChange, LongAndPastedNamesAreCutToFiftyWholeCharacters) {
    std::string kana, emoji, mixed;
    for (int i = 0; i < 60; ++i) kana += "あ";
    for (int i = 0; i < 60; ++i) emoji += "🌸";  // four bytes each
    for (int i = 0; i < 49; ++i) mixed += "a";
    mixed += "界🌸";
    struct Case {
        std::string typed, stored;
    };
    const Case cases[] = {
        {kana, kana.substr(0, 50 * 3)},
        {emoji, emoji.substr(0, 50 * 4)},
        {mixed, mixed.substr(0, 49) + "界"},
        {"ミ\nナ\r\nト", "ミナト"},
        // Quotes and format signs are kept as typed: the store binds the name as a value.
        {"ミ'); DROP TABLE entries;--", "ミ'); DROP TABLE entries;--"},
        {"%s%n%x", "%s%n%x"},
    };
    for (const Case& c : cases) {
        Layer_ChangeName* dialog = openDialog();
        retype(dialog, c.typed);
        tapNode(dialog->decideButton);
        advance(1.0);
        tapNode(dialog->yesButton);
        restartStore();
        EXPECT_EQ(game().getUserName(), c.stored);
        settings_->removeFromParent();
        harness().advanceFrames(1);
    }
}

// The story player hears both events: a new name shows on the name plate at once, and leaving
// the settings (opened from the pause menu) brings the step's music back.
TEST_F(NameChange, TheStoryFollowsTheNameAndGetsItsMusicBack) {
    writeScript("3", {{.action = 8, .text = "こんにちは", .name = "ヒカル", .bgm = "bgm_story.mp3"}});
    Layer_GamePlay* play = startStory("3", 1);
    advance(1.0);
    if (Utils::getInstance().isRunningActionText()) tapStory();
    ASSERT_EQ(play->nameLabel->text(), "ヒカル");
    ASSERT_EQ(SoundController::getInstance().currentBGMFile(), "bgm_story.mp3");

    tapNode(play->findChild(Layer_GamePlay::kTagPauseButton));
    advance(1.0);
    tapNode(childOfType<Layer_PauseGame>(play)->settingButton());
    auto* settings = childOfType<Layer_Setting>(play);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->zOrder(), Layer_GamePlay::kZOverlay);
    EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
    advance(1.0);
    EXPECT_NE(SoundController::getInstance().currentBGMFile(), "bgm_story.mp3");

    tapNode(buttonNamed(settings, "主人公の名前を変更"));
    advance(1.0);
    auto* dialog = childOfType<Layer_ChangeName>(settings);
    retype(dialog, "ミナト");
    tapNode(dialog->decideButton);
    advance(1.0);
    tapNode(dialog->yesButton);
    EXPECT_EQ(play->nameLabel->text(), "ミナト");

    tapNode(buttonNamed(settings, "btn_back.png"));
    advance(1.1);
    EXPECT_EQ(childOfType<Layer_Setting>(play), nullptr);
    EXPECT_EQ(SoundController::getInstance().currentBGMFile(), "bgm_story.mp3");
    EXPECT_EQ(storedStep(), 1) << "the taps on the settings never reached the story";
}

}  // namespace
}  // namespace menus_test
