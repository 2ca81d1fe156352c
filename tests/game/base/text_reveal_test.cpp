// The letter-by-letter reveal, frame by frame on the virtual clock at 60 frames a second: the
// timing at the stored text speed, one call-back per reveal (at the end, or on the tap that shows
// the rest), a text ending in a line feed, a label removed while its text appears, and a reveal
// superseded by the next one.
#include <string>
#include <vector>

#include "engine/render/label.h"
#include "frame_fixture.h"
#include "game/base/Utils.h"
#include "game/state/GameController.h"

namespace {

class TextRevealTest : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        screen = engine::Node::create();
        scene()->addChild(screen, 3);
    }
    void TearDown() override {
        reveal().stopActionText();  // leave no call-back behind for the next test
        FrameFixture::TearDown();
    }

    static Utils& reveal() { return Utils::getInstance(); }
    engine::Label* label(const std::string& text) {
        engine::Label* made = engine::Label::create(text, kSans, 24);
        EXPECT_TRUE(made->hasFont());
        screen->addChild(made);
        return made;
    }
    Utils::Callback count(int& calls) {
        return [&calls] { ++calls; };
    }
    // The frame on which the call-back first ran, within `limit` frames.
    int64_t framesUntil(const int& calls, int limit = 200) {
        const int before = calls;
        for (int i = 0; i < limit; ++i) {
            harness().advanceFrames(1);
            if (calls != before) return harness().frame();
        }
        return -1;
    }
    static std::vector<int> opacities(engine::Label* l) {
        std::vector<int> out;
        for (int i = 0; i < l->letterCount(); ++i) {
            if (engine::Node* letter = l->letter(i)) out.push_back(letter->opacity());
        }
        return out;
    }

    engine::Node* screen = nullptr;
};

TEST_F(TextRevealTest, EndsWhenTheLastLetterIsInAtTheStoredSpeed) {
    struct Case {
        const char* what;
        const char* text;
        float speed;    // 0: the default, 0.04 s a letter
        int64_t frame;  // n × speed, rounded up to whole frames
    };
    const Case cases[] = {
        {"five letters at the default: 0.2 s", "あいうえお", 0, 12},
        {"three letters: 0.12 s", "あいう", 0, 8},
        {"one letter: 0.04 s", "あ", 0, 3},
        {"a trailing line feed does not hold the end: 0.08 s", "あい\n", 0, 5},
        {"spaces have no sprite but take their turn: 0.2 s", "あ い う", 0, 12},
        {"slower setting: three letters at 0.1 s", "あいう", 0.1f, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.speed > 0) GameController::getInstance().setTextSpeed(c.speed);
        engine::Label* text = label(c.text);
        int calls = 0;
        const int64_t start = harness().frame();
        reveal().runActionText(text, count(calls));
        EXPECT_TRUE(reveal().isRunningActionText());
        const int64_t end = framesUntil(calls);
        EXPECT_EQ(end - start, c.frame);
        EXPECT_FALSE(reveal().isRunningActionText());
        for (int o : opacities(text)) EXPECT_EQ(o, 255);
        harness().advanceFrames(30);
        EXPECT_EQ(calls, 1);
        text->removeFromParent();
    }
}

TEST_F(TextRevealTest, LettersAppearOneAfterTheOther) {
    engine::Label* text = label("あいう");
    reveal().runActionText(text, nullptr);
    EXPECT_EQ(opacities(text), (std::vector<int>{0, 0, 0}));
    harness().advanceFrames(3);  // 0.05 s: the first is in, the second fading, the third waiting
    const std::vector<int> now = opacities(text);
    EXPECT_EQ(now[0], 255);
    EXPECT_GT(now[1], 0);
    EXPECT_LT(now[1], 255);
    EXPECT_EQ(now[2], 0);
}

TEST_F(TextRevealTest, ATapShowsTheRestAndCallsBackOnce) {
    engine::Label* text = label("あいうえおかきくけこ");
    int calls = 0;
    reveal().runActionText(text, count(calls));
    harness().advanceFrames(6);
    reveal().stopActionText();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(reveal().isRunningActionText());
    for (int o : opacities(text)) EXPECT_EQ(o, 255);
    harness().advanceFrames(60);  // the interrupted reveal's own end never comes
    EXPECT_EQ(calls, 1);
    reveal().stopActionText();  // the next tap: nothing left to call
    EXPECT_EQ(calls, 1);
}

TEST_F(TextRevealTest, NoLabelOrNoTextChangesNothing) {
    engine::Label* text = label("あいうえお");
    int calls = 0, ignored = 0;
    reveal().runActionText(text, count(calls));
    reveal().runActionText(nullptr, count(ignored));
    reveal().runActionText(label(""), count(ignored));
    EXPECT_TRUE(reveal().isRunningActionText());
    harness().advanceFrames(12);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ignored, 0);
}

// A text of only spaces and line feeds has no letter to reveal: its reveal ends at once, so the
// player's next tap moves the story on instead of ending a reveal that shows nothing.
TEST_F(TextRevealTest, ATextWithNothingToShowEndsAtOnce) {
    for (const char* blank : {" ", "\n", "  \n "}) {
        SCOPED_TRACE(testing::Message() << '"' << blank << '"');
        engine::Label* text = label(blank);
        int calls = 0;
        reveal().runActionText(text, count(calls));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(reveal().isRunningActionText());
        reveal().stopActionText();  // a tap now has nothing left to end or call
        harness().advanceFrames(30);
        EXPECT_EQ(calls, 1);
        text->removeFromParent();
    }
}

// The label's screen goes while the text appears (a story player replaced without a tap); the
// next tap, or the next reveal, must not reach the freed label nor call the old call-back.
TEST_F(TextRevealTest, ALabelRemovedDuringItsRevealEndsItWithoutItsCallBack) {
    for (const bool nextIsReveal : {false, true}) {
        SCOPED_TRACE(nextIsReveal ? "then a new reveal" : "then a tap");
        engine::Label* text = label("あいうえおかきくけこ");
        engine::Weak<engine::Label> watched(text);
        int calls = 0;
        reveal().runActionText(text, count(calls));
        harness().advanceFrames(4);
        screen->removeAllChildren();
        harness().advanceFrames(1);
        ASSERT_EQ(watched.get(), nullptr);
        EXPECT_FALSE(reveal().isRunningActionText());

        int nextCalls = 0;
        if (nextIsReveal) {
            reveal().runActionText(label("あ"), count(nextCalls));
            harness().advanceFrames(3);
            EXPECT_EQ(nextCalls, 1);
        } else {
            reveal().stopActionText();
        }
        harness().advanceFrames(60);
        EXPECT_EQ(calls, 0);
    }
}

// Reveal B starts before A has ended (on another label): A's letters still finish, but their
// completion must neither end B nor call B's call-back early; A's call-back is dropped.
TEST_F(TextRevealTest, ASupersededRevealsEndDoesNotTouchTheNextOne) {
    engine::Label* first = label("あいうえお");  // ends at frame 12
    engine::Label* second = label("あいうえおかきくけこ");
    int firstCalls = 0, secondCalls = 0;
    reveal().runActionText(first, count(firstCalls));
    harness().advanceFrames(2);
    reveal().runActionText(second, count(secondCalls));  // ends 0.4 s later: frame 2 + 24

    harness().advanceFrames(12);  // frame 14: A's last letter is in
    EXPECT_EQ(opacities(first).back(), 255);
    EXPECT_TRUE(reveal().isRunningActionText());
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(framesUntil(secondCalls), 26);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
}

// The usual story call-back prepares the next step, which may start the next reveal at once.
TEST_F(TextRevealTest, ACallBackThatStartsTheNextRevealKeepsItsCallBack) {
    engine::Label* first = label("あい");
    engine::Label* second = label("あいう");
    int secondCalls = 0;
    reveal().runActionText(first, [&] { reveal().runActionText(second, count(secondCalls)); });
    harness().advanceFrames(5);  // the first has ended, the second runs
    EXPECT_TRUE(reveal().isRunningActionText());
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(framesUntil(secondCalls), 5 + 8);
    EXPECT_EQ(secondCalls, 1);

    // and from a tap: stopActionText's call-back starts the next reveal
    int thirdCalls = 0;
    reveal().runActionText(first, [&] { reveal().runActionText(second, count(thirdCalls)); });
    reveal().stopActionText();
    EXPECT_TRUE(reveal().isRunningActionText());
    reveal().stopActionText();
    EXPECT_EQ(thirdCalls, 1);
}

}  // namespace
