// Idle work: pieces run in order while the frame's budget lasts, never when the frame used it
// up, and every piece the stage's frames leave is run later.
#include "engine/core/idle_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage_fixture.h"

namespace engine {
namespace {

// A job of `pieces` pieces, each taking `msEach` on the fake clock and noting its name.
IdleWork::Job counted(std::vector<std::string>& log, const std::string& name, int pieces,
                      double& clock, double msEach) {
    return [&log, name, pieces, &clock, msEach, done = 0]() mutable {
        clock += msEach;
        log.push_back(name + std::to_string(++done));
        return done < pieces;
    };
}

TEST(IdleWork, RunsPiecesInOrderUntilTheFrameAndThePiecesReachTheBudget) {
    struct Case {
        const char* what;
        double frameWorkMs;
        std::vector<std::string> ran;
    };
    const std::vector<Case> cases = {
        {"a light frame: pieces until the budget, jobs in the order they came", 3,
         {"a1", "a2", "b1", "b2", "b3"}},
        {"a frame near its budget: one piece, even if it goes past it", 7.5, {"a1"}},
        {"a frame that used its budget: none", 8, {}},
    };
    for (const Case& c : cases) {
        double clock = 0;
        std::vector<std::string> log;
        IdleWork work;
        work.setClock([&clock] { return clock; });
        work.add(counted(log, "a", 2, clock, 1));
        work.add(counted(log, "b", 4, clock, 1));
        EXPECT_EQ(work.runFor(c.frameWorkMs), static_cast<int>(c.ran.size())) << c.what;
        EXPECT_EQ(log, c.ran) << c.what;
        work.finishAll();
        EXPECT_TRUE(work.empty()) << c.what;
        EXPECT_EQ(log.size(), 6u) << c.what;  // nothing lost, nothing run twice
    }
}

TEST(IdleWork, AJobAddedByAPieceWaitsBehindTheJobsAlreadyQueued) {
    double clock = 0;
    std::vector<std::string> log;
    IdleWork work;
    work.setClock([&clock] { return clock; });
    work.add([&] {
        log.push_back("first");
        work.add(counted(log, "added", 1, clock, 0));
        return false;
    });
    work.add(counted(log, "second", 1, clock, 0));
    work.finishAll();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second1", "added1"}));
}

using StageIdleWork = StageTest;

TEST_F(StageIdleWork, FramesRunTheWorkInTheTimeTheyLeaveAndTheStageEndDropsIt) {
    IdleWork& work = Stage::instance().idleWork();
    int pieces = 0;
    work.add([&pieces] { return ++pieces < 3; });
    advance(3);  // an empty scene's frames leave nearly all their budget
    EXPECT_EQ(pieces, 3);
    EXPECT_TRUE(work.empty());
    work.add([&pieces] { return ++pieces < 100; });
    Stage::instance().end();
    EXPECT_TRUE(work.empty());
}

}  // namespace
}  // namespace engine
