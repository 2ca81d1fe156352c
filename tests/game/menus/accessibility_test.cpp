// The accessibility page: reached from the settings, its buttons write the store (and read back
// after a restart), Esc closes it back to the settings, and its look in a picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/persistent_store.h"
#include "engine/services/speech.h"
#include "game/app/DesktopKeys.h"
#include "game/base/SelfVoicing.h"
#include "game/screens/Layer_Accessibility.h"
#include "game/screens/Layer_Setting.h"
#include "game/state/AccessSettings.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

namespace opt = access_options;

class Accessibility : public MenusTest {
  protected:
    // Turning self-voicing on says so: here into silence.
    void SetUp() override {
        MenusTest::SetUp();
        engine::Speech::instance().useVoice(nullptr);
    }
    void TearDown() override {
        engine::Speech::instance().shutdown();
        MenusTest::TearDown();
    }
    Layer_Setting* openSettings() {
        auto* setting = Layer_Setting::create();
        root()->addChild(setting, 6);
        advance(1.0);
        return setting;
    }
    Layer_Accessibility* openPage(Layer_Setting* setting) {
        tapNode(setting->accessibilityButton);
        advance(1.2);
        return childOfType<Layer_Accessibility>(setting);
    }
    // Which button of a row is lit (its highlight shown); -1 when none or more than one.
    static int litIndex(Layer_Accessibility* page, const std::string& row) {
        int lit = -1;
        const auto buttons = page->optionButtons(row);
        for (size_t i = 0; i < buttons.size(); ++i) {
            engine::Node* highlight = buttons[i]->findChild(Layer_Accessibility::kTagHighlight);
            if (highlight != nullptr && highlight->isVisible()) {
                if (lit != -1) return -1;
                lit = static_cast<int>(i);
            }
        }
        return lit;
    }
};

// Each row: its title, the button to tap, what the store must then read, and the lit button
// that a fresh page shows after a restart.
TEST_F(Accessibility, EachButtonWritesItsOptionWhichSurvivesARestart) {
    struct Case {
        const char* row;
        size_t button;
        std::function<bool()> stored;
    };
    const std::vector<Case> cases = {
        {"未読もスキップ", 0, [] { return opt::skipUnread(); }},
        {"オート速度", 2, [] { return opt::autoSecondsPerLetter() == opt::kAutoSpeedSteps[2]; }},
        {"オート速度", 0, [] { return opt::autoSecondsPerLetter() == opt::kAutoSpeedSteps[0]; }},
        {"読み上げ", 0, [] { return self_voicing::isOn(); }},
        {"文字の大きさ", 2, [] { return opt::textSizePercent() == 150; }},
        {"文字の大きさ", 1, [] { return opt::textSizePercent() == 125; }},
        {"動きを減らす", 0, [] { return opt::reducedMotion(); }},
        {"高コントラスト", 0, [] { return opt::highContrast(); }},
        {"ログを詳しく", 0, [] { return opt::detailedLog(); }},
    };
    Layer_Setting* setting = openSettings();
    Layer_Accessibility* page = openPage(setting);
    ASSERT_NE(page, nullptr);
    // Defaults: every switch off, the normal auto speed, 100 %.
    for (const char* row :
         {"未読もスキップ", "読み上げ", "動きを減らす", "高コントラスト", "ログを詳しく"})
        EXPECT_EQ(litIndex(page, row), 1) << row;
    EXPECT_EQ(litIndex(page, "オート速度"), 1);
    EXPECT_EQ(litIndex(page, "文字の大きさ"), 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.button));
        tapNode(page->optionButtons(c.row).at(c.button));
        advance(0.1);
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(litIndex(page, c.row), static_cast<int>(c.button));
    }
    // The switches store "1" as the rest of the game's switches do, under their own keys.
    EXPECT_TRUE(engine::PersistentStore::instance().getBool("access_self_voicing", false));

    root()->removeAllChildren();
    restartStore();
    for (const Case& c : {cases[0], cases[2], cases[3], cases[5], cases[6], cases[7], cases[8]})
        EXPECT_TRUE(c.stored()) << c.row;
    page = openPage(openSettings());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(litIndex(page, "オート速度"), 0);
    EXPECT_EQ(litIndex(page, "文字の大きさ"), 1);
    EXPECT_EQ(litIndex(page, "高コントラスト"), 0);

    // And back off.
    tapNode(page->optionButtons("読み上げ").at(1));
    EXPECT_FALSE(self_voicing::isOn());
}

TEST_F(Accessibility, SelfVoicingTurnedOverByItsKeyShowsOnTheOpenPage) {
    Layer_Accessibility* page = openPage(openSettings());
    ASSERT_NE(page, nullptr);
    self_voicing::toggle();  // what V does
    advance(0.1);
    EXPECT_EQ(litIndex(page, "読み上げ"), 0);
    self_voicing::toggle();
    advance(0.1);
    EXPECT_EQ(litIndex(page, "読み上げ"), 1);
}

TEST_F(Accessibility, StoredValuesOutsideTheOfferedStepsReadAsDefaults) {
    auto& store = engine::PersistentStore::instance();
    store.setInt(opt::kTextSizeKey, 400);
    store.setFloat(opt::kAutoSecondsPerLetterKey, 7.0f);
    EXPECT_EQ(opt::textSizePercent(), 100);
    EXPECT_EQ(opt::textScale(), 1.0f);
    EXPECT_EQ(opt::autoSecondsPerLetter(), opt::kDefaultAutoSecondsPerLetter);
    store.setFloat(opt::kAutoSecondsPerLetterKey, 0.07f);  // set by hand: the nearest step lit
    EXPECT_EQ(opt::autoSpeedStep(), 0u);
    opt::setTextSizePercent(130);  // not offered: nothing written
    EXPECT_EQ(store.getInt(opt::kTextSizeKey, 0), 400);
}

TEST_F(Accessibility, TheSampleGrowsWithTheTextSizeAndStaysInItsBox) {
    Layer_Accessibility* page = openPage(openSettings());
    ASSERT_NE(page, nullptr);
    const int linesAt100 = page->sampleLabel()->lineCount();
    tapNode(page->optionButtons("文字の大きさ").at(2));
    engine::Label* sample = page->sampleLabel();
    EXPECT_GT(sample->lineCount(), linesAt100);
    EXPECT_FLOAT_EQ(sample->fontSize(), 45);
    const engine::Rect box = sample->nodeToWorld().boundsOf(sample->contentSize());
    EXPECT_GE(box.minX(), page->screenOrigin.x);
    EXPECT_LE(box.maxX(), page->screenOrigin.x + page->screenSize.width);
}

TEST_F(Accessibility, EscClosesThePageAndThenTheSettings) {
    Layer_Setting* setting = openSettings();
    ASSERT_NE(openPage(setting), nullptr);
    EXPECT_TRUE(desktop_keys::run(desktop_keys::Command::Cancel));
    advance(1.2);
    EXPECT_EQ(childOfType<Layer_Accessibility>(setting), nullptr);
    EXPECT_EQ(childOfType<Layer_Setting>(root()), setting);  // the settings stay
    EXPECT_TRUE(desktop_keys::run(desktop_keys::Command::Cancel));
    advance(1.2);
    EXPECT_EQ(childOfType<Layer_Setting>(root()), nullptr);
}

TEST_F(Accessibility, ThePageTakesEveryTouchFromTheSettingsBeneath) {
    game().setVibrateState(1);
    Layer_Setting* setting = openSettings();
    const engine::Vec2 off = centreOf(setting->vibrationOffButton);
    ASSERT_NE(openPage(setting), nullptr);
    harness().tap(off);
    advance(0.2);
    EXPECT_EQ(game().getVibrateState(), 1);
}

}  // namespace
}  // namespace menus_test
