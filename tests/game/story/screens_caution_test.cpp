// The caution screen: the intro's timing, taps against swipes, and one change to the title
// however many taps come; the controls guide over the first launch's title.
#include <gtest/gtest.h>

#include "engine/widgets/image_button.h"
#include "game/screens/Layer_Caution.h"
#include "game/screens/Layer_ControlsGuide.h"
#include "game/state/FirstRun.h"
#include "game/screens/Layer_Top.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

constexpr engine::Vec2 kCentre{375, 667};

class CautionScreen : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        caution_ = Layer_Caution::create();
        ASSERT_NE(caution_, nullptr);
        root()->addChild(caution_, Layer_Caution::kZInRootScene);
    }
    bool noticeShown() const {
        return screenOfType("Layer_Caution") &&
               caution_->findChild(Layer_Caution::kTagCautionImage) != nullptr;
    }
    bool titleShown() const { return screenOfType("Layer_Top") != nullptr; }
    Layer_ControlsGuide* guide() const {
        engine::Node* top = screenOfType("Layer_Top");
        if (top == nullptr) return nullptr;
        for (engine::Node* child : top->children()) {
            if (auto* g = dynamic_cast<Layer_ControlsGuide*>(child)) return g;
        }
        return nullptr;
    }

    Layer_Caution* caution_ = nullptr;
};

TEST_F(CautionScreen, WithoutTapsTheNoticeComesAt2_5sAndTheTitleChangeAt5s) {
    harness().advanceSeconds(2.45);
    EXPECT_FALSE(noticeShown());
    harness().advanceSeconds(0.1);
    EXPECT_TRUE(noticeShown());
    harness().advanceSeconds(2.4);  // 4.95 s
    EXPECT_EQ(changeCovers(), 0);
    harness().advanceSeconds(0.1);  // 5.05 s: the fade to black has begun
    EXPECT_EQ(changeCovers(), 1);
    EXPECT_FALSE(titleShown());
    harness().advanceSeconds(0.5);  // past the black midpoint
    EXPECT_TRUE(titleShown());
    EXPECT_EQ(screenOfType("Layer_Caution"), nullptr);
    EXPECT_EQ(screenOfType("Layer_Top")->zOrder(), Layer_Top::kZInRootScene);
}

TEST_F(CautionScreen, StartsOnABlackPhoneScreenWithTheIntroFadeAbove) {
    EXPECT_TRUE(caution_->screenCover->isVisible());
    EXPECT_EQ(caution_->screenCover->opacity(), 255);
    harness().advanceSeconds(0.5);
    // The intro layer is the only child at z-order 7 and is fully black after 0.5 s.
    engine::Node* intro = nullptr;
    for (engine::Node* child : caution_->children()) {
        if (child->zOrder() == Layer_Caution::kZIntroFade) intro = child;
    }
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->opacity(), 255);
}

TEST_F(CautionScreen, ATapDuringTheIntroShowsTheNoticeAndItMovesOnAfter2_5s) {
    harness().advanceSeconds(1.0);
    harness().tap(kCentre);
    EXPECT_TRUE(noticeShown());
    harness().advanceSeconds(2.4);
    EXPECT_EQ(changeCovers(), 0);
    harness().advanceSeconds(0.2);
    EXPECT_EQ(changeCovers(), 1);
    harness().advanceSeconds(0.5);
    EXPECT_TRUE(titleShown());
}

TEST_F(CautionScreen, ASecondTapGoesToTheTitleAtOnce) {
    harness().tap(kCentre);
    ASSERT_TRUE(noticeShown());
    harness().tap(kCentre);
    EXPECT_EQ(changeCovers(), 1);
    harness().advanceSeconds(0.5);
    EXPECT_TRUE(titleShown());
}

// A drag counts as a tap below 20 units and is ignored from 20 units on, in the intro and on
// the notice.
TEST_F(CautionScreen, SwipesOf20UnitsOrMoreAreIgnored) {
    harness().drag(kCentre, kCentre + engine::Vec2{0, 20}, 0.1);
    EXPECT_FALSE(noticeShown());
    harness().drag(kCentre, kCentre + engine::Vec2{12, 12}, 0.1);  // 17 units
    ASSERT_TRUE(noticeShown());
    harness().drag(kCentre, kCentre + engine::Vec2{-30, 0}, 0.1);
    EXPECT_EQ(changeCovers(), 0);
    harness().drag(kCentre, kCentre + engine::Vec2{19, 0}, 0.1);
    EXPECT_EQ(changeCovers(), 1);
}

TEST_F(CautionScreen, ManyTapsStartOneChange) {
    harness().tap(kCentre);
    for (int i = 0; i < 6; ++i) harness().tap(kCentre);
    harness().advanceSeconds(2.3);  // the notice's own timer fires meanwhile as well
    EXPECT_EQ(screensOfType("Layer_Top").size(), 1u);
    EXPECT_EQ(screenOfType("Layer_Caution"), nullptr);
    harness().advanceSeconds(1.0);
    EXPECT_EQ(changeCovers(), 0);
    EXPECT_EQ(screensOfType("Layer_Top").size(), 1u);
}

// On the first launch the guide stands over the title after the caution notice; a tap closes it
// and presses nothing beneath (not even the start button under the finger). The next launch
// shows the title alone.
TEST_F(CautionScreen, TheControlsGuideStandsOverTheFirstLaunchsTitleOnce) {
    EXPECT_FALSE(first_run::controlsGuideShown());
    harness().advanceSeconds(5.6);
    ASSERT_TRUE(titleShown());
    Layer_ControlsGuide* shown = guide();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->zOrder(), Layer_ControlsGuide::kZOverScreen);
    EXPECT_TRUE(first_run::controlsGuideShown());
    EXPECT_EQ(shown->children().size() > Layer_ControlsGuide::rows().size() * 2, true);

    engine::Node* start = nullptr;
    for (engine::Node* child : screenOfType("Layer_Top")->children()) {
        auto* button = dynamic_cast<engine::ImageButton*>(child);
        if (button != nullptr && button->isVisible() &&
            button->normalImage().rfind("btn_top_start", 0) == 0)
            start = button;
    }
    ASSERT_NE(start, nullptr);
    tapNode(start);
    harness().advanceSeconds(1.2);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(titleShown()) << "the tap that closed the guide started nothing";
    EXPECT_FALSE(game().isShowContinueGame());

    restartStore();
    root()->removeAllChildren();
    auto* again = Layer_Caution::create();
    root()->addChild(again, Layer_Caution::kZInRootScene);
    harness().advanceSeconds(5.6);
    ASSERT_TRUE(titleShown());
    EXPECT_EQ(guide(), nullptr);
}

}  // namespace
}  // namespace screens_test
