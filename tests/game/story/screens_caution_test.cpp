// The caution screen: the intro's timing, taps against swipes, and one change to the title
// however many taps come.
#include <gtest/gtest.h>

#include "game/screens/Layer_Caution.h"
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

}  // namespace
}  // namespace screens_test
