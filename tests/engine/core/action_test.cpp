// Actions: exact end frames of tweens and composites, stopping, pausing off stage and resuming,
// and call-backs that remove or stop what is running them.
#include "engine/core/action.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage_fixture.h"

using namespace engine;

namespace {

// Runs actions and timers on nodes under a stepped clock and checks the exact frame on which
// things happen. Tests build an action, start it on a node, move time on with advance() and
// compare recorded frame numbers or node properties. At 60 frames a second a duration of 0.5 s is
// 30 frames. Later tests change the tree or the running actions from inside call-backs, where a
// node may die while its own action is being stepped.
class ActionTest : public StageTest {
  protected:
    // The scene holds the node, so the plain pointer is good only until the node is removed. Tests
    // that remove it keep a Retained or a Weak instead.
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
    // An action that records the frame number each time it runs.
    Action* mark(std::vector<int64_t>& frames) {
        // The vector is captured by reference and must outlive the action. The frame is read when
        // the call runs, not when the action is built.
        return act::call([this, &frames] { frames.push_back(frame()); });
    }
};

struct EndFrameCase {
    const char* name;
    std::function<Action*(Action* marker)> make;  // the marker must run at the end
    int64_t endFrame;
};

TEST_F(ActionTest, CompositesEndOnTheExactFrame) {
    const std::vector<EndFrameCase> cases = {
        {"fade 0.5 s",
         [](Action* m) {
             return act::chain({act::fadeOut(0.5), m});
         },
         30},
        {"chain 0.5 + 0.5 s",
         [](Action* m) {
             return act::chain({act::fadeTo(0.5, 10), act::fadeTo(0.5, 200), m});
         },
         60},
        {"chain of ten 0.1 s steps",
         [](Action* m) {
             std::vector<Action*> steps;
             // 0.1 has no exact binary form, so ten steps must not add up their rounding errors
             // and end on frame 61.
             for (int i = 0; i < 10; ++i) steps.push_back(act::delay(0.1));
             steps.push_back(m);
             return act::chain(steps);
         },
         60},
        {"together lasts as long as the longest",
         [](Action* m) {
             return act::chain({act::together({act::delay(0.25), act::moveBy(1.0, {5, 0})}), m});
         },
         60},
        {"repeat 3 x 1/3 s",
         [](Action* m) {
             // Each round takes 20 frames, so three end on frame 60.
             return act::chain({act::repeat(act::delay(1.0 / 3), 3), m});
         },
         60},
        {"nested chains",
         [](Action* m) {
             return act::chain(
                 {act::chain({act::delay(0.2), act::delay(0.3)}), act::delay(0.5), m});
         },
         60},
        {"zero-length steps take no time",
         [](Action* m) {
             // The two empty steps finish within the same frame as the start of the delay, leaving
             // just its 30 frames.
             return act::chain({act::delay(0), act::fadeIn(0), act::delay(0.5), m});
         },
         30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int64_t> frames;
        // All cases share one clock, so the end frame is counted from the start of each case.
        const int64_t start = frame();
        addNode()->startAction(c.make(mark(frames)));
        // The five extra frames let a marker that runs late or twice be seen.
        advance(static_cast<int>(c.endFrame) + 5);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0] - start, c.endFrame);
    }
}

TEST_F(ActionTest, TweensReachTheirTargetsExactlyAndMidwayValuesInterpolate) {
    Node* node = addNode();
    node->setPosition(100, 100);
    node->startAction(act::together({act::moveTo(1.0, {200, 300}), act::fadeTo(1.0, 55),
                                     act::scaleTo(1.0, 3), act::rotateTo(1.0, 90)}));
    // Half of the 60 frames: opacity goes from 255 to 55 and is 155 here, and scale goes from 1 to
    // 3 and is 2.
    advance(30);
    EXPECT_FLOAT_EQ(node->position().x, 150);
    EXPECT_FLOAT_EQ(node->position().y, 200);
    EXPECT_EQ(node->opacity(), 155);
    EXPECT_FLOAT_EQ(node->scaleX(), 2);
    EXPECT_FLOAT_EQ(node->rotation(), 45);
    advance(30);
    // Compared exactly, not nearly: the end of a tween must land on its target without rounding
    // left over.
    EXPECT_EQ(node->position(), Vec2(200, 300));
    EXPECT_EQ(node->opacity(), 55);
    EXPECT_EQ(node->scaleY(), 3);
    EXPECT_EQ(node->rotation(), 90);
    EXPECT_EQ(node->actionCount(), 0);
}

TEST_F(ActionTest, RepeatRunsEachRoundFromWhereThePreviousEnded) {
    Node* node = addNode();
    std::vector<int64_t> frames;
    // moveBy takes its start anew in each round, so four rounds of 10 give 40. A round is 15
    // frames, and the run of 70 leaves time to show that no fifth round comes.
    node->startAction(act::repeat(act::chain({act::moveBy(0.25, {10, 0}), mark(frames)}), 4));
    advance(70);
    EXPECT_EQ(frames, (std::vector<int64_t>{15, 30, 45, 60}));
    EXPECT_EQ(node->position().x, 40);
}

TEST_F(ActionTest, ForeverKeepsTimeWithoutDrift) {
    Node* node = addNode();
    std::vector<int64_t> frames;
    node->startAction(act::forever(act::chain({act::delay(0.1), mark(frames)})));
    advance(600);
    ASSERT_EQ(frames.size(), 100u);
    EXPECT_EQ(frames.front(), 6);
    // The hundredth round of 6 frames ends on frame 600. If each round began on the frame after
    // the last one ended, or lost its leftover time, this would slip.
    EXPECT_EQ(frames.back(), 600);
    // An endless action doesn't finish, so it still counts as running.
    EXPECT_EQ(node->actionCount(), 1);
}

TEST_F(ActionTest, ALongFrameRunsEveryPassedStepOnceAndInOrder) {
    Node* node = addNode();
    std::vector<std::string> log;
    node->startAction(act::chain({act::call([&] { log.push_back("a"); }), act::moveTo(0.1, {5, 5}),
                                  act::call([&] { log.push_back("b"); }), act::delay(0.1),
                                  act::call([&] { log.push_back("c"); })}));
    clock_->advanceFrames(60);  // one frame of a whole second
    stage().frame();
    // The whole chain lasts 0.2 s and fits inside this one frame, so no step may be skipped or run
    // out of order, and the move must still reach its end.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(node->position(), Vec2(5, 5));
}

TEST_F(ActionTest, StoppingMidwayLeavesPropertiesWhereTheyAre) {
    Node* node = addNode();
    Action* fade = node->startAction(act::fadeOut(1.0));
    fade->setTag(7);
    node->startAction(act::moveBy(1.0, {60, 0}));
    advance(30);
    // Stops just the tagged fade; the move stays until stopActions.
    node->stopActionByTag(7);
    EXPECT_EQ(node->actionCount(), 1);
    node->stopActions();
    advance(30);
    // Half the fade leaves 127.5, rounded to 128. The 30 frames after the stop change nothing, and
    // the properties neither jump to the end nor go back.
    EXPECT_EQ(node->opacity(), 128);
    EXPECT_FLOAT_EQ(node->position().x, 30);
    EXPECT_EQ(node->actionCount(), 0);
}

TEST_F(ActionTest, RemovalWithCleanupStopsActionsAndTimers) {
    // Retained keeps the node alive after removal, so that it can be added again below.
    Retained<Node> node = addNode();
    bool called = false;
    node->startAction(act::chain({act::delay(0.5), act::call([&] { called = true; })}));
    node->after("t", 0.5, [&](float) { called = true; });
    advance(10);
    node->removeFromParent(true);
    EXPECT_EQ(node->actionCount(), 0);
    EXPECT_FALSE(node->hasTimer("t"));
    scene()->addChild(node.get());
    // Longer than the 30 frames that either one needs, so an action or timer that was only paused
    // would set the flag.
    advance(60);
    EXPECT_FALSE(called);
}

TEST_F(ActionTest, RemovalWithoutCleanupPausesAndEnteringResumesWhereItStopped) {
    Retained<Node> node = addNode();
    std::vector<int64_t> frames;
    std::vector<int64_t> timerFrames;
    node->startAction(act::chain({act::fadeOut(0.5), mark(frames)}));
    node->after("t", 0.5, [&](float) { timerFrames.push_back(frame()); });
    advance(10);
    // Without cleanup the action and the timer stay on the node and wait, with 10 of their 30
    // frames used.
    node->removeFromParent(false);
    const uint8_t pausedOpacity = node->opacity();
    advance(100);
    EXPECT_EQ(node->opacity(), pausedOpacity);
    EXPECT_TRUE(frames.empty());
    scene()->addChild(node.get());  // at frame 110; 20 frames were left
    advance(30);
    EXPECT_EQ(frames, (std::vector<int64_t>{130}));
    EXPECT_EQ(timerFrames, (std::vector<int64_t>{130}));
}

TEST_F(ActionTest, ActionsStartedOffStageBeginWhenTheNodeEnters) {
    Retained<Node> node = Node::create();
    std::vector<int64_t> frames;
    node->startAction(act::chain({act::delay(0.5), mark(frames)}));
    advance(20);
    scene()->addChild(node.get());
    advance(40);
    // The 20 frames off the stage don't count: entry at frame 20 plus 30 frames is 50.
    EXPECT_EQ(frames, (std::vector<int64_t>{50}));
}

TEST_F(ActionTest, CallBacksMayRemoveTheTargetOrItsParent) {
    Node* parent = addNode();
    // Until addChild takes it, only the release pool holds this node, so no frame may run in
    // between.
    Weak<Node> child = Node::create();
    parent->addChild(child.get());
    Weak<Node> weakParent = parent;
    bool after = false;
    child.get()->startAction(
        act::chain({act::delay(0.1), act::call([&] { weakParent.get()->removeFromParent(); }),
                    act::call([&] { after = true; })}));
    advance(10);
    // The removal stops the chain between two of its steps, so the next call must not run even
    // though it was due in the same frame.
    EXPECT_FALSE(after);
    EXPECT_EQ(weakParent.get(), nullptr);
    EXPECT_EQ(child.get(), nullptr);

    // A timer that removes its own node's parent.
    Node* holder = addNode();
    Weak<Node> timed = Node::create();
    holder->addChild(timed.get());
    int calls = 0;
    // An interval of 0 fires on each frame.
    timed.get()->every("t", 0, [&](float) {
        ++calls;
        holder->removeFromParent();
    });
    timed.get()->every("u", 0, [&](float) { ++calls; });  // cancelled by the removal
    advance(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timed.get(), nullptr);

    Weak<Node> self = addNode();
    // The loop must not begin another round after its own step has removed the node.
    self.get()->startAction(act::forever(act::chain({act::delay(0.1), act::removeSelf()})));
    self.get()->startAction(act::forever(act::delay(1)));  // a second action on the same node
    advance(10);
    EXPECT_EQ(self.get(), nullptr);
    EXPECT_EQ(scene()->children().size(), 0u);
}

TEST_F(ActionTest, ACallBackMayStopItsOwnActionOrStartNewOnes) {
    Node* node = addNode();
    std::vector<int64_t> frames;
    Action* running = node->startAction(
        act::forever(act::chain({act::delay(0.1), act::call([&] {
                                     node->stopActions();
                                     // The call-back runs on frame 6 and stops the loop it is
                                     // called from. The new chain needs 30 frames from there and
                                     // ends on frame 36, once.
                                     node->startAction(act::chain({act::delay(0.5), mark(frames)}));
                                 })})));
    (void)running;
    advance(60);
    EXPECT_EQ(frames, (std::vector<int64_t>{36}));
    EXPECT_EQ(node->actionCount(), 0);
}

TEST_F(ActionTest, AnActionMovedToAnotherNodeFromACallBackAdvancesOnlyThere) {
    Node* a = addNode();
    Node* b = addNode();
    Action* fade = a->startAction(act::fadeOut(1.0));
    a->startAction(act::call([&] {
        a->stopAction(fade);
        b->startAction(fade);  // the same object, now running on b
    }));
    advance(30);  // b's fade started on frame 1: 29 of 60 frames gone
    // 255 * (1 - 29/60) = 131.75, rounded to 132. Were b to step the fade again in the frame of
    // the move, it would be 30 of 60 frames and 128.
    EXPECT_EQ(b->opacity(), 132);
    EXPECT_EQ(a->actionCount(), 0);
    EXPECT_EQ(b->actionCount(), 1);
}

TEST_F(ActionTest, AnActionAlreadyRunningIsClonedForASecondNode) {
    Node* a = addNode();
    Node* b = addNode();
    Action* fade = act::fadeOut(0.5);
    EXPECT_EQ(a->startAction(fade), fade);
    // startAction returns the action that really runs. The first start gives back the same object,
    // but one that already has a target is cloned, so callers must keep the returned pointer to
    // stop or tag it.
    Action* second = b->startAction(fade);
    EXPECT_NE(second, fade);
    EXPECT_EQ(second->target(), b);
    advance(30);
    EXPECT_EQ(a->opacity(), 0);
    EXPECT_EQ(b->opacity(), 0);
}

TEST_F(ActionTest, ShowHideAndRemoveSelf) {
    Node* node = addNode();
    node->startAction(act::chain({act::hide(), act::delay(0.1)}));
    advance(1);
    EXPECT_FALSE(node->isVisible());
    node->startAction(act::show());
    advance(1);
    EXPECT_TRUE(node->isVisible());
    Weak<Node> weak = node;
    node->startAction(act::removeSelf());
    advance(1);
    EXPECT_EQ(weak.get(), nullptr);
}

TEST_F(ActionTest, TimersFireOnScheduleAndCanBeReplacedOrCancelled) {
    Node* node = addNode();
    std::vector<int64_t> every, once;
    // 0.1f is slightly more than 0.1, yet the timer must fire on frame 6 and not on 7.
    node->every("tick", 0.1f, [&](float) { every.push_back(frame()); });
    node->after("once", 0.25, [&](float) { once.push_back(frame()); });
    advance(30);
    EXPECT_EQ(every, (std::vector<int64_t>{6, 12, 18, 24, 30}));
    EXPECT_EQ(once, (std::vector<int64_t>{15}));
    // A timer made with after() is dropped once it has fired.
    EXPECT_FALSE(node->hasTimer("once"));

    // The minus sign tells the new call-back from the old one. Its 30 frames count from the
    // replacement on frame 30, so it first fires on frame 60.
    node->every("tick", 0.5, [&](float) { every.push_back(-frame()); });  // replaces
    advance(30);
    EXPECT_EQ(every.back(), -60);
    node->cancelTimer("tick");
    advance(60);
    EXPECT_EQ(every.back(), -60);
}

TEST_F(ActionTest, StoppedLoopFreezesTime) {
    Node* node = addNode();
    std::vector<int64_t> frames;
    node->startAction(act::chain({act::delay(0.5), mark(frames)}));
    advance(10);
    stage().stopLoop();
    // The frame number goes on while the loop is stopped, but actions don't: 10 frames before, 100
    // stopped and the last 20 of the delay make 130.
    advance(100);
    EXPECT_TRUE(frames.empty());
    stage().startLoop();
    advance(20);
    EXPECT_EQ(frames, (std::vector<int64_t>{130}));
}

// An action written outside the core: steps through frames by progress.
class CountingAction final : public TimedAction {
  public:
    CountingAction(double seconds, std::vector<double>& seen) : TimedAction(seconds), seen_(seen) {}
    Action* clone() const override {
        // A new object starts with one reference, which autorelease hands to the pool. The copy
        // writes to the same vector as the original.
        auto* copy = new CountingAction(duration(), seen_);
        copy->autorelease();
        return copy;
    }

  protected:
    void update(double progress) override { seen_.push_back(progress); }

  private:
    std::vector<double>& seen_;
};

TEST_F(ActionTest, SubclassesGetProgressEndingAtExactlyOne) {
    std::vector<double> seen;
    auto* action = new CountingAction(0.05, seen);
    action->autorelease();
    addNode()->startAction(act::repeat(action, 2));
    advance(10);
    // Frames 1-3 run round one; frame 3 also starts round two at progress 0.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_DOUBLE_EQ(seen[0], 1.0 / 3);
    EXPECT_EQ(seen[2], 1.0);
    // Three frames per round give 1/3, 2/3 and 1. The second round adds its start at 0 and then
    // three more values, seven in all. The end is compared exactly, so a subclass may test for
    // 1.0.
    EXPECT_EQ(seen[3], 0.0);
    EXPECT_EQ(seen[6], 1.0);
}

}  // namespace
