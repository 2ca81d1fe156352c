// Stage: the order of the steps in one frame, the view geometry and the background pause.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/canvas.h"
#include "engine/core/stage_overlay.h"
#include "stage_fixture.h"

using namespace engine;

namespace {

// Drives the stage through its queue calls and advance(), then compares what was logged with the
// order or the values expected. The canvas and the counted object cannot reach the fixture, so
// they write through this pointer into the same log as the touch handlers and actions, which gives
// one common order. It is set after the base SetUp and cleared after the base TearDown, so an
// object destroyed during teardown still finds a live log.
std::vector<std::string>* gLog = nullptr;

struct RecordingCanvas final : Canvas {
    // Only the start of a frame is logged, so a rendered frame leaves one entry however many quads
    // it draws.
    void beginFrame(Color4) override { gLog->push_back("render"); }
    void endFrame() override {}
    void drawQuads(const PixelSource*, const Quad*, size_t) override {}
    void pushClip(Rect) override {}
    void popClip() override {}
    Rect visibleArea() const override { return {}; }
};

struct Logged : Counted {
    // The destructor marks the moment when the last reference goes.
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
        // The canvas was a local of the test body and is gone by now, so the stage must forget the
        // pointer before the base teardown runs.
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
        // Nothing retains this object beyond the pool, so its destructor runs when the frame
        // drains the pool and puts "drain" after the action.
        createAutoreleased<Logged>();
        return false;
    };
    stage().touches().attachFixed(h, 1);
    Node* node = Node::create();
    scene()->addChild(node);
    node->startAction(act::forever(act::call([&] { log.push_back("action"); })));
    advance();  // the handler's autoreleased handler goes away in this drain
    // Drops the entries of the first frame, so that just the second one is compared.
    log.clear();
    stage().queueTouchDown(1, {1, 1});
    advance();
    EXPECT_EQ(log, (std::vector<std::string>{"touch", "action", "drain", "render"}));
}

TEST_F(StageFrameTest, ExactFitGeometryAndSafeArea) {
    // The axes scale apart: 1500 / 750 = 2 across and 2000 / 1334, about 1.5, down. The whole
    // design area therefore stays visible.
    stage().setViewSize({1500, 2000});
    EXPECT_EQ(stage().visibleRect(), Rect(0, 0, 750, 1334));
    // View y grows downwards and design y upwards, so the bottom right pixel becomes (750, 0).
    EXPECT_EQ(stage().viewToDesign({1500, 2000}), Vec2(750, 0));
    EXPECT_EQ(stage().viewToDesign({0, 0}), Vec2(0, 1334));
    // The fixture's empty safe area counts as the whole visible rect.
    EXPECT_EQ(stage().safeAreaRect(), Rect(0, 0, 750, 1334));
    stage().setSafeArea({0, 100, 1500, 1800});  // 100 px cut at the top and the bottom
    // 100 px * 1334 / 2000 = 66.7 units at the bottom, and 1800 px become 1200.6 units of height.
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
    // The clock still moves five frames on, but a stopped stage counts none of them and leaves the
    // touch in its queue.
    advance(5);
    EXPECT_EQ(stage().frameCount(), before);
    EXPECT_TRUE(log.empty());
    stage().startLoop();
    advance();
    EXPECT_EQ(log, (std::vector<std::string>{"touch"}));
}

// Text and keys are kept apart, so the order between a text and a key is not recorded.
struct Field final : TextInputSink {
    std::string text;
    std::vector<Key> keys;
    void insertText(const std::string& utf8) override { text += utf8; }
    void keyPressed(Key key) override { keys.push_back(key); }
};

TEST_F(StageFrameTest, TypedInputGoesToTheFocusedFieldAndADestroyedFieldLetsGo) {
    {
        // The inner block ends the field's life while it still has the focus; the check after the
        // block needs exactly that.
        Field field;
        stage().queueText("dropped");  // no focus yet when the frame runs
        advance();
        stage().setTextFocus(&field);
        stage().queueText("ヒカ");
        stage().queueText("ル");
        stage().queueKey(Key::Backspace);
        // Queueing alone delivers nothing. The next frame hands over both pieces in order, and
        // they join to one string.
        EXPECT_EQ(field.text, "");
        advance();
        EXPECT_EQ(field.text, "ヒカル");
        EXPECT_EQ(field.keys, (std::vector<Key>{Key::Backspace}));
    }
    EXPECT_EQ(stage().textFocus(), nullptr);
    stage().queueKey(Key::Enter);
    advance();  // nobody to hear it, and nothing dangling
    // Key names match in any letter case, and an unknown name gives no key instead of a default
    // one.
    EXPECT_EQ(keyFromName("bAcKsPaCe"), Key::Backspace);
    EXPECT_EQ(keyFromName("F1"), std::nullopt);
}

}  // namespace

// An overlay that can hold the stage and records what it is given.
struct CoverOverlay final : StageOverlay {
    bool holding = false;
    std::vector<double> advances;
    std::vector<std::string> touches;
    int draws = 0;
    void advance(double clock) override { advances.push_back(clock); }
    void draw(Canvas&) override { ++draws; }
    bool holdsStage() const override { return holding; }
    void touchDown(Vec2 at) override { touches.push_back("down " + std::to_string(int(at.y))); }
    void touchUp(Vec2 at) override { touches.push_back("up " + std::to_string(int(at.y))); }
};

TEST_F(StageFrameTest, AHoldingOverlayStopsStageTimeAndTakesTheTouches) {
    CoverOverlay cover;
    stage().addOverlay(&cover);
    int ticks = 0;
    // An interval of 0 ticks once in each frame that the stage runs, so ticks counts the frames
    // that were not held.
    scene()->every("count", 0, [&](float) { ++ticks; });
    TouchHandler* h = TouchHandler::create();
    h->began = [&](Touch&) {
        log.push_back("began");
        return true;
    };
    h->cancelled = [&](Touch&) { log.push_back("cancelled"); };
    stage().touches().attachFixed(h, 1);
    advance(2);
    stage().queueTouchDown(1, {10, 1334});  // a finger on the game when the cover comes
    advance();
    const int ticksBefore = ticks;

    cover.holding = true;
    // The stage takes notice of the hold in this frame, so heldAt is read after it and must not
    // change over the next 30.
    advance();
    const double heldAt = stage().now();
    stage().queueTouchUp(1, {10, 1334});
    stage().queueTouchDown(2, {10, 1234});
    stage().queueTouchUp(2, {10, 1234});
    stage().queueText("x");
    advance(30);
    EXPECT_TRUE(stage().isHeld());
    EXPECT_DOUBLE_EQ(stage().now(), heldAt);
    EXPECT_EQ(ticks, ticksBefore);
    EXPECT_EQ(log, (std::vector<std::string>{"began", "cancelled"}));
    // Pixel y counts from the top, so 1334 becomes design y 0 and 1234 becomes 100. Finger 1 went
    // down on the game before the hold, so the cover sees only its up, while the game's handler
    // got a cancel.
    EXPECT_EQ(cover.touches, (std::vector<std::string>{"up 0", "down 100", "up 100"}));
    EXPECT_GT(cover.advances.back(), cover.advances.front() + 0.5);  // the clock's own time

    cover.holding = false;
    advance(2);
    EXPECT_FALSE(stage().isHeld());
    EXPECT_NEAR(stage().now(), heldAt + 1.0 / 60, 1e-9);  // the held half second is skipped
    // Both frames tick, though together they add only 1/60 s: the first one after a hold runs the
    // scheduler without adding stage time.
    EXPECT_EQ(ticks, ticksBefore + 2);
    stage().queueTouchDown(3, {10, 10});
    advance();
    // The last entry was "cancelled" until now, so this "began" shows that touches reach the game
    // again.
    EXPECT_EQ(log.back(), "began");

    // Held and stopped together: time stands still until both are over.
    cover.holding = true;
    advance();
    stage().stopLoop();
    // The loop is stopped, so no frame can notice the release before startLoop(). The ten clock
    // frames in between must not turn up in stage time.
    cover.holding = false;
    advance(10);
    stage().startLoop();
    const double resumed = stage().now();
    advance(2);
    EXPECT_NEAR(stage().now(), resumed + 1.0 / 60, 1e-9);  // the first frame ends the hold
    // Taken off while the local overlay still lives; the fixture's teardown comes after its end.
    stage().removeOverlay(&cover);
}

TEST_F(StageFrameTest, TasksFromOtherThreadsRunInOrderOnTheNextFrame) {
    std::vector<int> ran;
    std::thread other([&] {
        // The loop variable is copied because the tasks run long after the loop has ended; the
        // vector is shared by reference and filled during frame().
        for (int i = 0; i < 3; ++i) stage().runOnGameThread([&ran, i] { ran.push_back(i); });
    });
    other.join();
    EXPECT_TRUE(ran.empty());
    stage().stopLoop();
    advance();
    EXPECT_TRUE(ran.empty());  // a stopped loop keeps them
    stage().startLoop();
    // Lines up behind the three tasks kept from the stopped loop, hence 3 after 0, 1 and 2. A task
    // queued by a running task must wait, or one that queues itself again would never let the
    // frame end.
    stage().runOnGameThread([&] {
        ran.push_back(3);
        stage().runOnGameThread([&] { ran.push_back(4); });  // waits for the next frame
    });
    advance();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    advance();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
}
