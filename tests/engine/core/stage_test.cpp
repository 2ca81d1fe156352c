// Stage: the order of the steps in one frame, the view geometry and the background pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/canvas.h"
#include "stage_fixture.h"

using namespace engine;

namespace {

std::vector<std::string>* gLog = nullptr;

struct RecordingCanvas final : Canvas {
    void beginFrame(Color4) override { gLog->push_back("render"); }
    void endFrame() override {}
    void drawQuads(const PixelSource*, const Quad*, size_t) override {}
    void pushClip(Rect) override {}
    void popClip() override {}
    Rect visibleArea() const override { return {}; }
};

struct Logged : Counted {
    ~Logged() override { gLog->push_back("drain"); }
    bool init() { return true; }
};

class StageFrameTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        gLog = &log;
    }
    void TearDown() override {
        stage().setCanvas(nullptr);
        StageTest::TearDown();
        gLog = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(StageFrameTest, OneFrameRunsInputTouchesSchedulerDrainRender) {
    RecordingCanvas canvas;
    stage().setCanvas(&canvas);
    TouchHandler* h = TouchHandler::create();
    h->began = [&](Touch&) {
        log.push_back("touch");
        createAutoreleased<Logged>();
        return false;
    };
    stage().touches().attachFixed(h, 1);
    Node* node = Node::create();
    scene()->addChild(node);
    node->startAction(act::forever(act::call([&] { log.push_back("action"); })));
    advance();  // the handler's autoreleased handler goes away in this drain
    log.clear();
    stage().queueTouchDown(1, {1, 1});
    advance();
    EXPECT_EQ(log, (std::vector<std::string>{"touch", "action", "drain", "render"}));
}

TEST_F(StageFrameTest, ExactFitGeometryAndSafeArea) {
    stage().setViewSize({1500, 2000});
    EXPECT_EQ(stage().visibleRect(), Rect(0, 0, 750, 1334));
    EXPECT_EQ(stage().viewToDesign({1500, 2000}), Vec2(750, 0));
    EXPECT_EQ(stage().viewToDesign({0, 0}), Vec2(0, 1334));
    EXPECT_EQ(stage().safeAreaRect(), Rect(0, 0, 750, 1334));
    stage().setSafeArea({0, 100, 1500, 1800});  // 100 px cut at the top and the bottom
    EXPECT_EQ(stage().safeAreaRect(), Rect(0, 66.7f, 750, 1200.6f));
}

TEST_F(StageFrameTest, StoppedLoopDoesNothingAndInputWaits) {
    TouchHandler* h = TouchHandler::create();
    h->began = [&](Touch&) {
        log.push_back("touch");
        return false;
    };
    stage().touches().attachFixed(h, 1);
    stage().stopLoop();
    stage().queueTouchDown(1, {1, 1});
    const uint64_t before = stage().frameCount();
    advance(5);
    EXPECT_EQ(stage().frameCount(), before);
    EXPECT_TRUE(log.empty());
    stage().startLoop();
    advance();
    EXPECT_EQ(log, (std::vector<std::string>{"touch"}));
}

struct Field final : TextInputSink {
    std::string text;
    std::vector<Key> keys;
    void insertText(const std::string& utf8) override { text += utf8; }
    void keyPressed(Key key) override { keys.push_back(key); }
};

TEST_F(StageFrameTest, TypedInputGoesToTheFocusedFieldAndADestroyedFieldLetsGo) {
    {
        Field field;
        stage().queueText("dropped");  // no focus yet when the frame runs
        advance();
        stage().setTextFocus(&field);
        stage().queueText("ヒカ");
        stage().queueText("ル");
        stage().queueKey(Key::Backspace);
        EXPECT_EQ(field.text, "");
        advance();
        EXPECT_EQ(field.text, "ヒカル");
        EXPECT_EQ(field.keys, (std::vector<Key>{Key::Backspace}));
    }
    EXPECT_EQ(stage().textFocus(), nullptr);
    stage().queueKey(Key::Enter);
    advance();  // nobody to hear it, and nothing dangling
    EXPECT_EQ(keyFromName("bAcKsPaCe"), Key::Backspace);
    EXPECT_EQ(keyFromName("F1"), std::nullopt);
}

}  // namespace
