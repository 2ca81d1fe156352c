// Headless pictures of the reading menus on the demo pack's art, inside the phone frame of the
// root scene, written to <build>/menus-shots/ for a look: the settings with the name dialog and
// the accessibility page, the controls guide and the save page over the title, the dictionary, the profiles and the backlog.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/widgets/list_area.h"
#include "engine/widgets/text_field.h"
#include "game/app/GameScene.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Log.h"
#include "game/gameplay/ReadSteps.h"
#include "game/gameplay/StoryHistory.h"
#include "game/state/AccessSettings.h"
#include "game/phone/Layer_EnterPassCode.h"
#include "game/screens/Layer_Accessibility.h"
#include "game/base/HandOver.h"
#include "game/screens/Layer_ChangeName.h"
#include "game/screens/Layer_ControlsGuide.h"
#include "game/screens/Layer_Dictionary.h"
#include "game/screens/Layer_Profile.h"
#include "game/screens/Layer_SaveSlots.h"
#include "game/screens/Layer_Setting.h"
#include "game/state/SaveSlots.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

// Drives the real screens through taps, keys and waits, and saves a picture at the points worth
// seeing. The fixture runs one GameScene per test, and the tests hang a title, a lock or a story
// under it. Game state is stored before the screen that shows it is built, and the clock is
// advanced after a tap so that entrances and fades have run by the time of the shot. No picture is
// compared with a stored one: a test fails on a missing screen, a failed write or a very small
// file.
const std::string kShots = std::string(HB_BUILD_DIR) + "/menus-shots";

class MenusShots : public MenusTest {
  protected:
    // The base set-up runs first because it sets the search paths, which must be in place before
    // the scene is created. A null scene ends the set-up with a fatal failure, and gtest then
    // skips the test body.
    void SetUp() override {
        MenusTest::SetUp();
        std::filesystem::create_directories(kShots);
        scene_ = GameScene::createScene();
        ASSERT_NE(scene_, nullptr);
        harness().runScene(scene_);
        harness().advanceFrames(2);
    }
    // The ASSERT leaves only this helper, so a failed screenshot marks the test as failed but its
    // later steps still run. It also keeps file_size, which throws for a missing file, from being
    // reached. The size must exceed 10000 bytes.
    void shoot(const std::string& name) {
        const std::string path = kShots + "/" + name + ".png";
        ASSERT_TRUE(harness().screenshot(path));
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
    }
    // Unlike openTitle(), this puts the title under the GameScene, so the pictures include the
    // phone frame.
    Layer_Top* title() {
        auto* top = Layer_Top::create();
        scene_->addChild(top, Layer_Top::kZInRootScene);
        advance(1.0);
        return top;
    }
    engine::Node* scene_ = nullptr;
};

TEST_F(MenusShots, SettingsAndTheNameDialog) {
    game().setTextSpeed(0.04f);
    game().setSEVolume(0.3f);
    game().setVibrateState(0);
    Layer_Top* top = title();
    tapNode(labelWithText(top, "設定"));
    advance(1.2);
    auto* settings = childOfType<Layer_Setting>(top);
    ASSERT_NE(settings, nullptr);
    shoot("settings");
    tapNode(buttonNamed(settings, "主人公の名前を変更"));
    advance(1.0);
    auto* dialog = childOfType<Layer_ChangeName>(settings);
    ASSERT_NE(dialog, nullptr);
    shoot("name_editing");
    tapNode(dialog->nameEditBox);
    // Four presses empty the field only for a name of at most four characters; a longer one would
    // leave a rest in the name_empty picture.
    for (int i = 0; i < 4; ++i) harness().pressKey(engine::Key::Backspace);
    advance(0.3);
    shoot("name_empty");
    harness().typeText("ミナト");
    tapNode(dialog->decideButton);
    advance(1.0);
    shoot("name_confirm");
}

TEST_F(MenusShots, TheAccessibilityPage) {
    Layer_Top* top = title();
    tapNode(labelWithText(top, "設定"));
    advance(1.2);
    auto* settings = childOfType<Layer_Setting>(top);
    ASSERT_NE(settings, nullptr);
    tapNode(settings->accessibilityButton);
    advance(1.2);
    auto* page = childOfType<Layer_Accessibility>(settings);
    ASSERT_NE(page, nullptr);
    advance(1.0);  // after the buttons' entrance
    shoot("accessibility");
    // The name of the second picture relies on index 2 being the 150 % choice.
    tapNode(page->optionButtons("文字の大きさ").at(2));
    tapNode(page->optionButtons("高コントラスト").at(0));
    advance(0.5);
    shoot("accessibility_150");
}

TEST_F(MenusShots, TheSavePageOverTheTitle) {
    SaveRecord record;
    record.scene = "0";
    record.step = 12;
    record.background = "bg_classroom_day.png";
    record.line = "時計塔の鐘が、十年ぶりに鳴った。誰もいないはずの旧校舎で、ミナトは足を止めた。";
    record.savedAt = "2027/01/03 23:41";
    save_slots::write(save_slots::kQuickSlot, record);
    // The same record is reused, so slot 2 keeps step 12 and the saved time of the quick slot;
    // only the scene, line and background differ.
    record.scene = "2A";
    record.line = "「行こう」";
    record.background = "";
    save_slots::write(2, record);
    Layer_Top* top = title();
    hand_over::openOver(*top, hand_over::Overlay::SavePage, Layer_SaveSlots::kZOverScreen);
    advance(1.0);
    shoot("save_page");
}

TEST_F(MenusShots, TheControlsGuideOverTheTitle) {
    Layer_Top* top = title();
    hand_over::openOver(*top, hand_over::Overlay::ControlsGuide, Layer_ControlsGuide::kZOverScreen);
    advance(0.3);
    shoot("controls_guide");
}

TEST_F(MenusShots, DictionaryPages) {
    for (const char* term : {"時計塔", "後夜祭", "RINE", "鐘の伝説"}) {
        game().addDictionaryToList(term);
    }
    // The count is stored apart from the list and both limit the pages. Four terms at three to a
    // page make two: 鐘の伝説, RINE and 後夜祭 first, then 時計塔 alone. A count of 3 or less would leave
    // one page and no next button to tap below.
    game().setNumberDictionaryActivated(4);
    Layer_Top* top = title();
    tapNode(labelWithText(top, "用語辞典"));
    advance(1.0);
    auto* w = childOfType<Layer_Dictionary>(top);
    ASSERT_NE(w, nullptr);
    shoot("dictionary_first");
    tapNode(w->nextButton());
    advance(0.6);
    shoot("dictionary_last");
}

TEST_F(MenusShots, ProfilesFromTheTitleAndFromTheLock) {
    game().setUserName("ミナト");
    Layer_Top* top = title();
    tapNode(buttonNamed(top, "btn_top_profiel.png"));
    // 0.7 s stops inside the fade. The further 2.5 s bring the total to 3.2 s, the same wait the
    // profile over the lock gets below.
    advance(0.7);
    shoot("profile_fading");
    advance(2.5);
    shoot("profile_first");
    auto* p = dynamic_cast<Layer_Profile*>(top->findChild(Layer_Profile::kTag));
    ASSERT_NE(p, nullptr);
    tapNode(p->nextButton());
    advance(2.8);
    shoot("profile_second");
    // The title goes before the lock is added, so it cannot show behind it; top and p are not used
    // after this.
    top->removeFromParent();

    // The callback is empty because no pass code is entered here; only the hint is tapped.
    auto* lock = Layer_EnterPassCode::create([] {});
    scene_->addChild(lock, 3);
    advance(0.2);
    tapNode(labelWithText(lock, "ヒント"));
    advance(3.2);
    shoot("profile_over_lock");
}

TEST_F(MenusShots, BacklogOverTheStory) {
    game().setCurrentGameScene("1");
    // The step is stored per scene, so the scene's name is given again. Both values must be set
    // before Layer_GamePlay is created.
    game().setCurrentGameStepInScene(9, "1");
    auto* play = Layer_GamePlay::create();
    scene_->addChild(play, Layer_GamePlay::kZInRootScene);
    advance(3.0);
    tapNode(play->findChild(Layer_GamePlay::kTagLogButton));
    advance(0.1);
    ASSERT_NE(childOfType<Layer_Log>(play), nullptr);
    shoot("backlog_top");
    harness().turnWheel({375, 700}, -6);
    advance(0.1);
    shoot("backlog_scrolled");
}

// The detailed log over chapter 2, back from its first branch: the talk lines with their 戻る
// buttons, the timeline's posts, the choice with the option taken, the branch's lines; the lines
// first read in this play marked, the rest grey. Then at 150 % text, and chapter 5's chat.
TEST_F(MenusShots, TheDetailedLogOverTheStory) {
    access_options::setDetailedLog(true);
    // The stored path is chapter 2 up to the choice at step 5, then 2A up to step 2, then chapter
    // 2 again at step 6.
    recordChoiceTaken("2", 5, "2A");
    game().setCurrentGameStepInScene(2, "2A");
    // Steps 3 and 4, the branch's 1 and 2, and step 6 count as first read in this play. Steps 1
    // and 2 of chapter 2 are left out on purpose, so the picture holds both marked and grey lines.
    for (int step : {3, 4}) read_steps::markFirstReadInThisPlay("2", step);
    for (int step : {1, 2}) read_steps::markFirstReadInThisPlay("2A", step);
    read_steps::markFirstReadInThisPlay("2", 6);
    game().setCurrentGameScene("2");
    game().setCurrentGameStepInScene(6, "2");
    auto* play = Layer_GamePlay::create();
    scene_->addChild(play, Layer_GamePlay::kZInRootScene);
    advance(3.0);
    tapNode(play->findChild(Layer_GamePlay::kTagLogButton));
    advance(0.2);
    auto* log = childOfType<Layer_Log>(play);
    ASSERT_NE(log, nullptr);
    shoot("detailed_log");
    // The first picture shows the log where it opens; this one jumps to its oldest lines.
    log->list()->showStart();
    advance(0.1);
    shoot("detailed_log_top");
    harness().tap({100, 700});
    advance(0.1);

    // The size changes between two openings, so the log opened next is built with it.
    access_options::setTextSizePercent(150);
    tapNode(play->findChild(Layer_GamePlay::kTagLogButton));
    advance(0.2);
    shoot("detailed_log_150");
    harness().tap({100, 700});
    advance(0.1);
    // Back to 100 % before chapter 5, so its chat is pictured at normal size. The detailed log
    // stays on.
    access_options::setTextSizePercent(100);
    // The old story leaves the scene before its pointer is reused, so the later taps and searches
    // concern the new one only.
    play->removeFromParent();

    game().setCurrentGameScene("5");
    game().setCurrentGameStepInScene(7, "5");
    play = Layer_GamePlay::create();
    scene_->addChild(play, Layer_GamePlay::kZInRootScene);
    advance(3.0);
    tapNode(play->findChild(Layer_GamePlay::kTagLogButton));
    advance(0.2);
    ASSERT_NE(childOfType<Layer_Log>(play), nullptr);
    shoot("detailed_log_chat");
}

}  // namespace
}  // namespace menus_test
