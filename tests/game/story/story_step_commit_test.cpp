// What one step of the story costs the store: every step, whatever it records (its number, its
// seen mark, a chat user, a dictionary term), is one commit, on disk before the step shows; and
// the seen marks, kept in blocks, read the same from stores written in the older single-field
// form, at any step number.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/services/persistent_store.h"
#include "game/gameplay/ReadSteps.h"
#include "tests/game/story/story_fixture.h"

namespace {

using story_test::Row;
using story_test::StoryTest;

class StepCommit : public StoryTest {
  protected:
    static engine::PersistentStore& store() { return engine::PersistentStore::instance(); }
};

TEST_F(StepCommit, EveryStepIsOneCommitOnDiskBeforeItShows) {
    writeScript("1", {{.action = 8, .text = "一", .name = "ミナ"},
                      {.action = 8, .text = "二", .name = "ミナ", .dictionary = "鐘楼"},
                      {.action = 14, .condition = 3, .text = "2"},  // the chat user, at once
                      {.action = 8, .text = "四", .name = "ミナ"},
                      {.action = 8, .condition = 2, .text = "五", .name = "ミナ"},  // after a pause
                      {.action = 8, .text = "六", .name = "ミナ"}});
    startStory("1", 1);
    engine::PersistentStore observer;  // another connection: sees only what is committed
    ASSERT_TRUE(observer.open(storePath()));

    const uint64_t before = store().commitCount();
    int shown = 1;
    for (int taps = 0; taps < 20 && storedStep() < 6; ++taps) {
        tapThroughText();
        for (int frames = 0; frames < 240 && storedStep() == shown; ++frames)
            harness().advanceFrames(1);
        shown = storedStep();
        EXPECT_EQ(observer.getInt(GameController::stepKeyFor("1")), shown);
        EXPECT_TRUE(read_steps::isRead("1", shown));
    }
    ASSERT_EQ(storedStep(), 6);
    EXPECT_EQ(store().commitCount() - before, 5u) << "steps 2 to 6, one commit each";

    restartStore();
    EXPECT_EQ(game().getCurrentUserId(), 2);
    EXPECT_EQ(game().getListDictionary(), "鐘楼_");
    for (int step = 1; step <= 6; ++step) EXPECT_TRUE(read_steps::isRead("1", step)) << step;
}

TEST_F(StepCommit, MarksOfAnOldSingleFieldStoreStillRead) {
    // Written by a version that kept a scene's marks in one field: steps 1, 1500 and 2400.
    std::string old(600, '0');
    old[0] = '1';
    old[1499 / 4] = '8';
    old[2399 / 4] = '8';
    store().setString("read_steps_7", old);
    restartStore();

    struct Case {
        int step;
        bool read;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{1500, true}, Case{1501, false},
                          Case{2400, true}, Case{2401, false}, Case{4000, false}}) {
        EXPECT_EQ(read_steps::isRead("7", c.step), c.read) << c.step;
    }
    const uint64_t commits = store().commitCount();
    EXPECT_TRUE(read_steps::markRead("7", 1500));
    EXPECT_TRUE(read_steps::markRead("7", 2400));
    EXPECT_EQ(store().commitCount(), commits) << "a mark already kept is not written again";

    EXPECT_FALSE(read_steps::markRead("7", 1501));
    EXPECT_EQ(store().getString("read_steps_7"), old) << "the old field is left as it was";
    restartStore();
    EXPECT_TRUE(read_steps::isRead("7", 1500));
    EXPECT_TRUE(read_steps::isRead("7", 1501));
}

TEST_F(StepCommit, AMarkAtAnyStepRewritesOneSmallEntry) {
    const int steps[] = {1, 10, 1024, 1030, 2'000'000, INT_MAX};
    for (int step : steps) EXPECT_FALSE(read_steps::markRead("3", step)) << step;
    restartStore();
    for (int step : steps) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(read_steps::isRead("3", step));
        EXPECT_FALSE(read_steps::isRead("3", step == INT_MAX ? step - 1 : step + 1));
        const int block = (step - 1) / read_steps::kStepsPerBlock;
        const std::string key = "read_steps_3" + (block ? "#" + std::to_string(block) : "");
        EXPECT_LE(store().getString(key).size(), 256u);
    }
    EXPECT_TRUE(read_steps::markRead("3", 0)) << "no step: nothing to record";
    EXPECT_FALSE(read_steps::isRead("3", 0));
}

}  // namespace
