// Touch dispatch: who is asked first, claims and swallowing, and handlers that come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage_fixture.h"

using namespace engine;

namespace {

// Checks who hears a touch by comparing a log in which each handler writes its name and the phase.
// Most of the work goes straight to the dispatcher through touches(), so a result is there as soon
// as the call returns, without a frame. Only the pixel conversion test queues its touch on the
// stage and needs advance(). A handler is tied either to a node, whose place in the scene decides
// its turn, or to a fixed priority.
class TouchTest : public StageTest {
  protected:
    // A handler that logs "<name> <phase>" and claims when `claims` is true.
    TouchHandler* handler(const std::string& name, bool claims = true, bool swallows = false) {
        TouchHandler* h = TouchHandler::create();
        h->setSwallows(swallows);
        // Name and answer are captured by value, since the parameters are gone when a touch
        // arrives.
        h->began = [this, name, claims](Touch&) {
            log.push_back(name + " began");
            return claims;
        };
        h->moved = [this, name](Touch&) { log.push_back(name + " moved"); };
        h->ended = [this, name](Touch&) { log.push_back(name + " ended"); };
        h->cancelled = [this, name](Touch&) { log.push_back(name + " cancelled"); };
        return h;
    }
    Node* child(Node* parent, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }
    // The up reaches only the handlers that claimed the down, so one that refuses logs just its
    // "began".
    void tap() {
        touches().touchDown(1, {10, 10});
        touches().touchUp(1, {10, 10});
    }
    TouchDispatcher& touches() { return stage().touches(); }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(TouchTest, TopmostNodeFirstAndFixedPrioritiesAroundTheSceneGraph) {
    Node* back = child(scene(), 0);
    Node* front = child(scene(), 5);
    Node* underBack = child(back, -1);  // drawn before its parent
    Node* overBack = child(back, 1);
    touches().attach(handler("back"), back);
    touches().attach(handler("front"), front);
    touches().attach(handler("underBack"), underBack);
    touches().attach(handler("overBack"), overBack);
    touches().attachFixed(handler("fixed+2"), 2);
    touches().attachFixed(handler("fixed-1"), -1);
    touches().attachFixed(handler("fixed-5"), -5);
    touches().attachFixed(handler("fixed+1"), 1);
    // Negative priorities come first in rising order, then the nodes from the last drawn to the
    // first, then the positive priorities. "overBack" has z 1 but comes after "front", because its
    // parent's whole subtree lies below z 5. All claim and none swallows, so the touch gets
    // through to the end.
    touches().touchDown(1, {10, 10});
    EXPECT_EQ(log, (Log{"fixed-5 began", "fixed-1 began", "front began", "overBack began",
                        "back began", "underBack began", "fixed+1 began", "fixed+2 began"}));
}

TEST_F(TouchTest, HiddenAndOffStageNodesAreSkipped) {
    Node* hiddenParent = child(scene(), 0);
    hiddenParent->setVisible(false);
    // This node is visible itself; the hidden parent alone takes it out of the dispatch.
    Node* inHidden = child(hiddenParent, 0);
    // Retained, because no parent keeps this node alive.
    Retained<Node> offStage = Node::create();
    Node* shown = child(scene(), 0);
    touches().attach(handler("inHidden"), inHidden);
    touches().attach(handler("offStage"), offStage.get());
    touches().attach(handler("shown"), shown);
    tap();
    EXPECT_EQ(log, (Log{"shown began", "shown ended"}));
}

TEST_F(TouchTest, SwallowingStopsLowerHandlersAndCanBeSwitchedAnyTime) {
    Node* top = child(scene(), 2);
    Node* below = child(scene(), 1);
    TouchHandler* topHandler = handler("top", true, true);
    touches().attach(topHandler, top);
    touches().attach(handler("below"), below);
    // Lies above "top" and is asked first, but a refusal lets the touch go on. "top" both claims
    // and swallows, so "below" hears nothing.
    touches().attach(handler("refuser", false), child(scene(), 3));
    tap();
    EXPECT_EQ(log, (Log{"refuser began", "top began", "top ended"}));

    log.clear();
    topHandler->setSwallows(false);
    tap();
    EXPECT_EQ(log, (Log{"refuser began", "top began", "below began", "top ended", "below ended"}));

    // Switched on from inside its own began: the touch stops there.
    log.clear();
    // The flag is read after began returns, so setting it here already counts for this touch. The
    // new function does not log, which is why "top began" is absent below.
    topHandler->began = [&](Touch&) {
        topHandler->setSwallows(true);
        return true;
    };
    tap();
    EXPECT_EQ(log, (Log{"refuser began", "top ended"}));
}

TEST_F(TouchTest, MovesAndEndsGoOnlyToClaimers) {
    touches().attach(handler("claims"), child(scene(), 1));
    touches().attach(handler("refuses", false), child(scene(), 2));
    Touch seen;
    TouchHandler* last = handler("last");
    // Replaces the logging function, so the moves of "last" show up in the copied touch and not in
    // the log.
    last->moved = [&](Touch& t) { seen = t; };
    touches().attachFixed(last, 1);
    touches().touchDown(1, {10, 10});
    touches().touchMove(1, {15, 30});
    touches().touchMove(1, {20, 40});
    touches().touchCancel(1);
    EXPECT_EQ(log, (Log{"refuses began", "claims began", "last began", "claims moved",
                        "claims moved", "claims cancelled", "last cancelled"}));
    EXPECT_EQ(seen.startLocation, Vec2(10, 10));
    // Holds the place of the move before, so delta() is (20 - 15, 40 - 30) = (5, 10), while the
    // start stays at the first down.
    EXPECT_EQ(seen.previousLocation, Vec2(15, 30));
    EXPECT_EQ(seen.delta(), Vec2(5, 10));
    // A cancel ends the touch just as an up does, so no finger is left behind.
    EXPECT_EQ(touches().activeTouchCount(), 0u);
}

TEST_F(TouchTest, AHandlerDetachedDuringDispatchGetsNothingMore) {
    TouchHandler* lower = handler("lower");
    TouchHandler* upper = handler("upper");
    upper->began = [&](Touch&) {
        log.push_back("upper began");
        // "lower" has priority 2 and is still waiting its turn in this very touch, so the
        // dispatcher must notice the removal while it is going through the handlers.
        touches().detach(lower);
        touches().attachFixed(handler("late"), 9);  // heard from the next touch on
        return true;
    };
    touches().attachFixed(upper, 1);
    touches().attachFixed(lower, 2);
    tap();
    EXPECT_EQ(log, (Log{"upper began", "upper ended"}));

    // Detached after claiming: no end either.
    log.clear();
    TouchHandler* claimer = handler("claimer");
    // Priority -1 puts it before "upper", so it has claimed the touch before it is detached.
    touches().attachFixed(claimer, -1);
    touches().touchDown(2, {0, 0});
    touches().detach(claimer);
    touches().touchUp(2, {0, 0});
    EXPECT_EQ(std::count(log.begin(), log.end(), "claimer ended"), 0);
    // The "late" from the first tap hears this touch. "upper" attaches a second one during it,
    // which stays silent, so the count is 1 and not 2.
    EXPECT_EQ(std::count(log.begin(), log.end(), "late began"), 1);
}

TEST_F(TouchTest, DestroyingTheOwnerDetachesAndHandlersMayRemoveTheirOwnNode) {
    Node* owner = child(scene(), 0);
    TouchHandler* h = handler("h");
    h->ended = [&](Touch&) {
        owner->removeFromParent();
        // Still runs inside the handler whose owner has just been removed, so the handler must
        // stay alive until its function returns.
        log.push_back("removed");
    };
    touches().attach(h, owner);
    // Drops the pool's references, so the scene alone holds the owner and the removal really
    // destroys it during the callback. Without the drain the node would outlive the tap.
    ReleasePool::current().drain();
    tap();
    EXPECT_EQ(log, (Log{"h began", "removed"}));
    EXPECT_EQ(touches().handlerCount(), 0u);
}

TEST_F(TouchTest, StageConvertsQueuedPixelsToDesignPoints) {
    stage().setViewSize({375, 667});  // half the design size
    Touch began;
    TouchHandler* h = handler("h");
    h->began = [&](Touch& t) {
        began = t;
        return true;
    };
    touches().attachFixed(h, 1);
    stage().queueTouchDown(1, {100, 0});
    EXPECT_EQ(began.location, Vec2());  // nothing before the frame
    advance();
    // Each axis is doubled and y is turned over: x = 100 * 2 = 200 and y = (667 - 0) * 2 = 1334.
    // designToView() goes the same way back.
    EXPECT_EQ(began.location, Vec2(200, 1334));
    EXPECT_EQ(stage().designToView({200, 1334}), Vec2(100, 0));
}

}  // namespace
