// The veil's letter-by-letter text on the virtual clock at 60 frames a second: the end at the
// stored text speed and its call-back, a tap completing the text, a question with nothing to
// reveal (the choice's buttons wait on its call-back), and a veil removed while its text appears.
#include <gtest/gtest.h>

#include "veil_fixture.h"

namespace veil_test {
namespace {

class VeilRevealTest : public VeilTest {
  protected:
    Layer_Mask::Callback count(int& calls) {
        return [&calls] { ++calls; };
    }
    // Frames from now until the call-back first runs, within `limit` frames; -1 if it does not.
    int framesUntil(const int& calls, int limit = 240) {
        const int before = calls;
        for (int i = 1; i <= limit; ++i) {
            harness().advanceFrames(1);
            if (calls != before) return i;
        }
        return -1;
    }
};

TEST_F(VeilRevealTest, TheTextEndsWhenItsLastLetterIsInAtTheStoredSpeed) {
    struct Case {
        float speed;  // seconds a letter
        const char* text;
        int frames;  // letters × speed, in frames
    };
    const Case cases[] = {
        {0.1f, "あいう", 18},
        {0.05f, "ヒカルの声", 15},  // the name is as long as the placeholder here
        {0.04f, "あ\nい", 8},       // the line feed takes its turn but has no letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameController::getInstance().setTextSpeed(c.speed);
        int calls = 0;
        Layer_Mask* veil = addVeil(c.text, ActionId::MaskNarrationBlue, "", count(calls));
        EXPECT_EQ(letterOpacities(*veil->textLabel()).front(), 0);
        EXPECT_EQ(framesUntil(calls), c.frames);
        EXPECT_EQ(calls, 1);
        for (int opacity : letterOpacities(*veil->textLabel())) EXPECT_EQ(opacity, 255);
        harness().advanceSeconds(1.0);
        EXPECT_EQ(calls, 1);
        story()->removeAllChildren();
    }
}

// What the story player does on a tap while the text appears: the rest shows at once and the
// call-back runs, once.
TEST_F(VeilRevealTest, ATapShowsTheWholeTextAndRunsTheCallBackOnce) {
    GameController::getInstance().setTextSpeed(0.1f);
    int calls = 0;
    Layer_Mask* veil = addVeil("選ぶのは、どちら?", ActionId::MaskNarration, "", count(calls));
    harness().advanceFrames(10);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(Utils::getInstance().isRunningActionText());
    Utils::getInstance().stopActionText();
    EXPECT_EQ(calls, 1);
    for (int opacity : letterOpacities(*veil->textLabel())) EXPECT_EQ(opacity, 255);
    harness().advanceSeconds(2.0);
    EXPECT_EQ(calls, 1);
}

// A choice's veil carries its question and the call-back that builds the choice buttons. A
// question with no letter to reveal would never end, so no buttons would come and the stored
// step would hold the player for good: such a veil runs its call-back at once.
TEST_F(VeilRevealTest, AQuestionWithNothingToRevealRunsItsCallBackAtOnce) {
    for (const char* question : {"", " ", "\n", "  \n "}) {
        SCOPED_TRACE(std::string("question \"") + question + "\"");
        int calls = 0;
        addVeil(question, ActionId::MaskNarration, "", count(calls));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(Utils::getInstance().isRunningActionText());
        Utils::getInstance().stopActionText();  // a tap afterwards
        harness().advanceSeconds(1.0);
        EXPECT_EQ(calls, 1);
        story()->removeAllChildren();
    }
}

// The kinds that show their text at once never run the call-back, with or without text.
TEST_F(VeilRevealTest, TextShownAtOnceRunsNoCallBack) {
    for (const char* text : {"", "夜が明ける"}) {
        SCOPED_TRACE(text);
        int calls = 0;
        addVeil(text, ActionId::MaskTextOrange, "", count(calls));
        addVeil(text, ActionId::ShowPicture, kPicture, count(calls));
        Utils::getInstance().stopActionText();
        harness().advanceSeconds(1.0);
        EXPECT_EQ(calls, 0);
        story()->removeAllChildren();
    }
}

// A later step removes the veil while its text still appears; the tap that follows (in this or
// in a new story player) must reach no letter of the old label and run no old call-back, and the
// next veil's text works as usual.
TEST_F(VeilRevealTest, AVeilRemovedWhileItsTextAppearsLeavesNoRevealBehind) {
    GameController::getInstance().setTextSpeed(0.1f);
    int oldCalls = 0;
    addVeil("消えていく言葉", ActionId::MaskNarrationPurple, "", count(oldCalls));
    harness().advanceFrames(7);
    story()->removeChildByTag(104);
    EXPECT_FALSE(Utils::getInstance().isRunningActionText());
    harness().advanceSeconds(2.0);
    Utils::getInstance().stopActionText();
    EXPECT_EQ(oldCalls, 0);

    int newCalls = 0;
    Layer_Mask* next = addVeil("次の言葉", ActionId::MaskNarration, "", count(newCalls));
    EXPECT_TRUE(Utils::getInstance().isRunningActionText());
    Utils::getInstance().stopActionText();
    EXPECT_EQ(newCalls, 1);
    EXPECT_EQ(oldCalls, 0);
    for (int opacity : letterOpacities(*next->textLabel())) EXPECT_EQ(opacity, 255);
}

}  // namespace
}  // namespace veil_test
