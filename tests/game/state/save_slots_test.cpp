// The save slots: every slot keeps its record across a restart, slots out of range and empty
// slots read as nothing, and a restore writes the progress as a continue reads it (a branch's
// return into its parent included) while the dictionary and the furthest chapter stay.
#include "game/state/SaveSlots.h"

#include <gtest/gtest.h>

#include "game/state/GameController.h"
#include "store_fixture.h"

namespace {

class SaveSlots : public FreshStore {
  protected:
    static GameController& game() { return GameController::getInstance(); }
};

SaveRecord recordFor(int slot) {
    SaveRecord r;
    r.scene = slot % 2 ? "2A" : "5";
    r.step = 10 + slot;
    r.backToParent = slot % 2 == 1;
    r.parentStep = r.backToParent ? 7 : 0;
    r.userId = 2;
    r.background = "bg_room_" + std::to_string(slot) + ".png";
    r.line = "ミナトは言った。\n「行こう」";
    r.savedAt = "2027/01/04 00:0" + std::to_string(slot);
    return r;
}

void expectSame(const SaveRecord& a, const SaveRecord& b) {
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.step, b.step);
    EXPECT_EQ(a.backToParent, b.backToParent);
    EXPECT_EQ(a.parentStep, b.parentStep);
    EXPECT_EQ(a.userId, b.userId);
    EXPECT_EQ(a.background, b.background);
    EXPECT_EQ(a.line, b.line);
    EXPECT_EQ(a.savedAt, b.savedAt);
}

TEST_F(SaveSlots, EverySlotKeepsItsOwnRecordAcrossARestart) {
    for (int slot = save_slots::kQuickSlot; slot <= save_slots::kPageSlots; ++slot)
        EXPECT_FALSE(save_slots::read(slot)) << slot;
    for (int slot = save_slots::kQuickSlot; slot <= save_slots::kPageSlots; ++slot)
        ASSERT_TRUE(save_slots::write(slot, recordFor(slot)));
    reopen();
    for (int slot = save_slots::kQuickSlot; slot <= save_slots::kPageSlots; ++slot) {
        SCOPED_TRACE(slot);
        const auto read = save_slots::read(slot);
        ASSERT_TRUE(read);
        expectSame(*read, recordFor(slot));
    }
    for (int slot : {-1, save_slots::kPageSlots + 1}) {
        EXPECT_FALSE(save_slots::write(slot, recordFor(1)));
        EXPECT_FALSE(save_slots::read(slot));
    }
    SaveRecord noScene = recordFor(2);
    noScene.scene.clear();
    EXPECT_FALSE(save_slots::write(2, noScene));
    expectSame(*save_slots::read(2), recordFor(2));
}

// In a branch the record takes the parent's step with it; restoring it elsewhere brings both
// back, and the progress a later chapter stored for good stays.
TEST_F(SaveSlots, ARestoreWritesWhatAContinueReadsAndKeepsWhatWasStoredForGood) {
    game().setCurrentGameScene("2");
    game().setCurrentGameStepInScene(4, "2");
    game().setCurrentGameScene("2A");
    game().setCurrentGameStepInScene(3, "2A");
    game().setNeedBackToMainChapter(true);
    game().setCurrentUserId(3);
    const SaveRecord saved = save_slots::currentProgress("bg.png", "台詞", "then");
    EXPECT_EQ(saved.scene, "2A");
    EXPECT_EQ(saved.step, 3);
    EXPECT_TRUE(saved.backToParent);
    EXPECT_EQ(saved.parentStep, 4);
    EXPECT_EQ(saved.userId, 3);

    // The story went on to chapter 5, found a term and reached chapter 5.
    game().setNeedBackToMainChapter(false);
    game().setCurrentGameScene("5");
    game().setCurrentGameStepInScene(9, "5");
    game().setCurrentGameStepInScene(12, "2");
    game().setCurrentUserId(1);
    game().addDictionaryToList("時計塔");
    game().setMaxSceneInMainStory(5);

    save_slots::restore(saved);
    reopen();
    EXPECT_EQ(game().getCurrentGameScene(), "2A");
    EXPECT_EQ(game().getCurrentGameStepInScene("2A"), 3);
    EXPECT_TRUE(game().needBackToMainChapter());
    EXPECT_EQ(game().getCurrentGameStepInScene("2"), 4);
    EXPECT_EQ(game().getCurrentUserId(), 3);
    EXPECT_TRUE(game().isShowContinueGame());
    EXPECT_EQ(game().getListDictionary(), "時計塔_");
    EXPECT_EQ(game().getMaxSceneInMainStory(), 5);

    // Outside a branch no parent is touched and the flag is cleared.
    SaveRecord plain = saved;
    plain.scene = "5";
    plain.step = 2;
    plain.backToParent = false;
    save_slots::restore(plain);
    EXPECT_FALSE(game().needBackToMainChapter());
    EXPECT_EQ(game().getCurrentGameStepInScene("5"), 2);
    EXPECT_EQ(game().getCurrentGameStepInScene("2"), 4);
}

}  // namespace
