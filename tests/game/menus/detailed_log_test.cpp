// The detailed log (ログを詳しく): the chapter so far as one history of the story and the phone,
// with branches and choices, rebuilt from the stored progress; it opens at the newest entry,
// keeps the story's texts from showing beneath, marks lines first read in this play, and its
// 戻る buttons take the story back to their step.
#include <gtest/gtest.h>

#include "engine/render/label.h"
#include "engine/widgets/list_area.h"
#include "game/base/SlotLoad.h"
#include "game/base/StorySnapshot.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Log.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/gameplay/LogHistoryEntry.h"
#include "game/gameplay/ReadSteps.h"
#include "game/gameplay/StoryHistory.h"
#include "game/state/AccessSettings.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

using Kind = HistoryEntry::Kind;

// An entry as the tests compare it: its kind, speaker, text and option, and where it was read.
struct Seen {
    Kind kind;
    std::string speaker, text, option, scene;
    int step;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& e) {
    return out << static_cast<int>(e.kind) << " [" << e.speaker << "] " << e.text << " -> "
               << e.option << " @" << e.scene << ":" << e.step;
}

std::vector<Seen> brief(const std::vector<HistoryEntry>& entries) {
    std::vector<Seen> out;
    for (const HistoryEntry& e : entries)
        out.push_back({e.kind, e.speaker, e.text, e.option, e.scene, e.step});
    return out;
}

class DetailedLog : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        game().setUserName("ミナト");
        writeTable("line_message.csv",
                   "id,from,to,text,date,scene,clear\n"
                   "11,2,1,ヒカル、起きてる?,10:00,H,\n"
                   "12,2,1,見て,10:01,H,\n");
        writeTable("line_user.csv", "id,avatar,name\n1,icon_hikaru,ヒカル\n2,icon_yuri,ゆり\n");
        writeTable("twitter_data.csv",
                   "id,avatar,name,handle,text,day,image,reply,repost,like\n"
                   "1,avatar_unknown,鳥,@tori,一つ目の投稿,1日,,0,0,0\n"
                   "2,avatar_unknown,猫,@neko,二つ目の投稿,1日,,0,0,0\n");
        // A chapter with a step of each kind, a choice into two branches and a row after it.
        writeScript("H", {{.action = 8, .text = "ヒカル、朝だ", .name = "母"},
                          {.action = 1, .text = "line_11"},
                          {.action = 3, .text = "line_12"},
                          {.action = 26, .text = "tuitter_1_2"},
                          {.action = 25, .text = "時計塔"},
                          {.action = 7, .text = "語り"},
                          {.action = 14, .text = "2"},
                          {.action = 9,
                           .text = "どうする",
                           .choiceOne = "行く",
                           .choiceTwo = "残る",
                           .fileOne = "HA",
                           .fileTwo = "HB"},
                          {.action = 8, .text = "戻った", .name = "母"}});
        writeScript("HA", {{.action = 8, .text = "枝一", .name = "友"},
                           {.action = 4, .text = "枝二"}});
        writeScript("HB", {{.action = 8, .text = "別", .name = "友"}});
    }

    void turnOn() { access_options::setDetailedLog(true); }

    // The stored progress of the chapter at each place the tests name.
    void storeInParent(int step) {
        game().setNeedBackToMainChapter(false);
        game().setCurrentGameScene("H");
        game().setCurrentGameStepInScene(step, "H");
    }
    void storeInBranch(const std::string& branch, int step) {
        recordChoiceTaken("H", 8, branch);
        game().setCurrentGameStepInScene(9, "H");  // the row after the choice
        game().setNeedBackToMainChapter(true);
        game().setCurrentGameScene(branch);
        game().setCurrentGameStepInScene(step, branch);
    }
    void storeBackInParent(const std::string& branch, int branchLast, int step) {
        storeInBranch(branch, branchLast);
        storeInParent(step);
    }

    Layer_GamePlay* currentPlayer() {
        return dynamic_cast<Layer_GamePlay*>(screenOfType("Layer_GamePlay"));
    }
    // A story player at the stored place, its text shown whole.
    Layer_GamePlay* showStored() {
        Layer_GamePlay* play = Layer_GamePlay::create();
        root()->addChild(play, Layer_GamePlay::kZInRootScene);
        advance(1.5);
        if (Utils::getInstance().isRunningActionText()) tapStory();
        return play;
    }
    // Opens the log with the story's button, or the veil's when a veil is up.
    Layer_Log* openLog(Layer_GamePlay* play) {
        if (auto* veil = dynamic_cast<Layer_Mask*>(play->findChild(Layer_GamePlay::kTagMask))) {
            advance(1.0);
            tapNode(veil->findChild(Layer_GamePlay::kTagLogButton));
        } else {
            play->onClickLogMenu(nullptr);
        }
        Layer_Log* log = childOfType<Layer_Log>(play);
        if (log != nullptr) harness().advanceFrames(10);  // laid out whole
        return log;
    }
    // The list item of the entry reading `text`, or null.
    static engine::Node* itemWithText(Layer_Log* log, const std::string& text) {
        for (size_t i = 0; i < log->list()->itemCount(); ++i) {
            engine::Node* item = log->list()->item(i);
            auto* label = dynamic_cast<engine::Label*>(item->findChild(log_history::kTagText));
            if (label != nullptr && label->text().find(text) != std::string::npos) return item;
        }
        return nullptr;
    }
    void pressReturnOn(Layer_Log* log, const std::string& text) {
        engine::Node* item = itemWithText(log, text);
        ASSERT_NE(item, nullptr) << text;
        // Brought into view first, as the player would scroll to it.
        const float top = log->list()->innerSize().height - item->position().y -
                          item->contentSize().height;
        log->list()->setScrollOffset(top);
        harness().advanceFrames(1);
        tapNode(item->findChild(log_history::kTagReturnButton));
        advance(1.5);
        if (Utils::getInstance().isRunningActionText()) tapStory();
    }
};

const Seen kTalk{Kind::Talk, "母", "ミナト、朝だ", "", "H", 1};
const Seen kChat{Kind::Chat, "ゆり", "ミナト、起きてる?", "", "H", 2};
const Seen kNotice{Kind::Notification, "ゆり", "見て", "", "H", 3};
const Seen kPost1{Kind::Timeline, "鳥", "一つ目の投稿", "", "H", 4};
const Seen kPost2{Kind::Timeline, "猫", "二つ目の投稿", "", "H", 4};
const Seen kSearch{Kind::Search, "", "時計塔", "", "H", 5};
const Seen kVeil{Kind::Veil, "", "語り", "", "H", 6};
const std::vector<Seen> kBeforeChoice{kTalk, kChat, kNotice, kPost1, kPost2, kSearch, kVeil};

std::vector<Seen> plus(std::vector<Seen> a, const std::vector<Seen>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each place in the chapter and the history it has: the parent's rows, the choice with the
// option taken, the branch's rows, and the parent's rows after the branch.
TEST_F(DetailedLog, TheHistoryHoldsEachKindInOrderWithBranchesAndChoices) {
    const Seen waiting{Kind::Choice, "", "どうする", "", "H", 8};
    const Seen wentA{Kind::Choice, "", "どうする", "行く", "H", 8};
    const Seen wentB{Kind::Choice, "", "どうする", "残る", "H", 8};
    const Seen a1{Kind::Talk, "友", "枝一", "", "HA", 1};
    const Seen a2{Kind::Veil, "", "枝二", "", "HA", 2};
    const Seen b1{Kind::Talk, "友", "別", "", "HB", 1};
    const Seen back{Kind::Talk, "母", "戻った", "", "H", 9};
    struct Case {
        const char* place;
        std::function<void()> store;
        std::vector<Seen> history;
    };
    const std::vector<Case> cases = {
        {"at the first row", [&] { storeInParent(1); }, {kTalk}},
        {"before the choice", [&] { storeInParent(7); }, kBeforeChoice},
        {"the choice waits", [&] { storeInParent(8); }, plus(kBeforeChoice, {waiting})},
        {"in the first branch", [&] { storeInBranch("HA", 2); },
         plus(kBeforeChoice, {wentA, a1, a2})},
        {"in the second branch", [&] { storeInBranch("HB", 1); },
         plus(kBeforeChoice, {wentB, b1})},
        {"back in the parent", [&] { storeBackInParent("HA", 2, 9); },
         plus(kBeforeChoice, {wentA, a1, a2, back})},
        {"the other branch taken since", [&] { storeBackInParent("HB", 1, 9); },
         plus(kBeforeChoice, {wentB, b1, back})},
        {"a stored step past the end", [&] { storeBackInParent("HA", 2, 40); },
         plus(kBeforeChoice, {wentA, a1, a2, back})},
        {"before the chapter began", [&] { storeInParent(0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        c.store();
        EXPECT_EQ(brief(chapterHistory()), c.history);
    }
}

// The log as the option leaves it: the scene's texts only, oldest first, as before.
TEST_F(DetailedLog, WithTheOptionOffTheLogHoldsTheScenesTextsOnly) {
    storeBackInParent("HA", 2, 9);
    Layer_GamePlay* play = showStored();
    Layer_Log* log = openLog(play);
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->isDetailed());
    std::vector<std::string> texts;
    for (size_t i = 0; i < log->list()->itemCount(); ++i)
        texts.push_back(
            static_cast<engine::Label*>(log->list()->item(i)->children()[0])->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"母\nミナト、朝だ", "ゆり\n「ミナト、起きてる?」",
                                               "ゆり\n「見て」", "語り", "母\n戻った"}));
    EXPECT_EQ(log->list()->scrollOffset(), 0);
}

// Opened on a long chapter the log shows its newest entry at the bottom of the view at once,
// older entries filling in above without moving the view; the text box beneath is not drawn
// while it is open and is drawn again once a tap away from every button has closed it.
TEST_F(DetailedLog, ItOpensAtTheNewestEntryAndHidesTheTextBoxWhileOpen) {
    turnOn();
    std::vector<Row> rows;
    for (int i = 1; i <= 300; ++i)
        rows.push_back({.action = 8, .text = "台詞" + std::to_string(i), .name = "A"});
    writeScript("L", rows);
    game().setCurrentGameScene("L");
    game().setCurrentGameStepInScene(300, "L");
    Layer_GamePlay* play = showStored();
    engine::Node* textBox = play->findChild(Layer_GamePlay::kTagTextBox);
    ASSERT_NE(textBox, nullptr);
    ASSERT_TRUE(textBox->isVisible());

    play->onClickLogMenu(nullptr);
    Layer_Log* log = childOfType<Layer_Log>(play);
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(log->isDetailed());
    EXPECT_TRUE(log->isFilling());
    EXPECT_LT(log->list()->itemCount(), 300u) << "the newest screens first";
    auto lastText = [log] {
        auto* item = log->list()->item(log->list()->itemCount() - 1);
        return static_cast<engine::Label*>(item->findChild(log_history::kTagText))->text();
    };
    EXPECT_EQ(lastText(), "A\n台詞300");
    EXPECT_EQ(log->list()->scrollOffset(), log->list()->maxScrollOffset());
    for (engine::Node* text : {textBox, static_cast<engine::Node*>(play->textScrollView),
                               static_cast<engine::Node*>(play->nameLabel),
                               play->findChild(Layer_GamePlay::kTagPauseButton)}) {
        EXPECT_TRUE(text->isCulled()) << "not drawn under the log";
        EXPECT_TRUE(text->isVisible()) << "the story's own state is left alone";
    }

    harness().advanceFrames(5);
    EXPECT_FALSE(log->isFilling());
    ASSERT_EQ(log->list()->itemCount(), 300u);
    EXPECT_EQ(lastText(), "A\n台詞300");
    EXPECT_EQ(log->list()->scrollOffset(), log->list()->maxScrollOffset())
        << "the view stayed on the newest entry while older ones came in front";

    harness().tap({60, 700});  // on the list, left of the 戻る buttons
    EXPECT_EQ(childOfType<Layer_Log>(play), nullptr);
    EXPECT_FALSE(textBox->isCulled());
    EXPECT_FALSE(play->textScrollView->isCulled());
    EXPECT_EQ(storedStep(), 300) << "the closing tap does not reach the story";
}

// Lines read in an earlier play are told from those first read in this one, through the
// story's own path, also after a restart; beginning the chapter again makes them all seen.
TEST_F(DetailedLog, LinesFirstReadNowAreMarkedApartFromLinesSeenBefore) {
    turnOn();
    writeScript("S", {{.action = 8, .text = "一", .name = "A"},
                      {.action = 8, .text = "二", .name = "A"},
                      {.action = 8, .text = "三", .name = "A"},
                      {.action = 8, .text = "四", .name = "A"}});
    read_steps::markRead("S", 1);  // an earlier play read the first two lines
    read_steps::markRead("S", 2);
    Layer_GamePlay* play = startStory("S", 0);
    advance(1.0);
    for (int i = 0; i < 4; ++i) {
        tapThroughText();
        advance(1.0);
    }
    ASSERT_EQ(storedStep(), 4);

    auto marks = [this](Layer_GamePlay* on) {
        std::vector<bool> firstRead;
        Layer_Log* log = openLog(on);
        EXPECT_NE(log, nullptr);
        if (log == nullptr) return firstRead;
        for (size_t i = 0; i < log->list()->itemCount(); ++i) {
            engine::Node* item = log->list()->item(i);
            const bool marked = item->findChild(log_history::kTagFirstReadMark) != nullptr;
            auto* label = static_cast<engine::Label*>(item->findChild(log_history::kTagText));
            EXPECT_EQ(label->textColor().r == 255, marked) << "new lines white, seen ones grey";
            firstRead.push_back(marked);
        }
        harness().tap({60, 700});
        return firstRead;
    };
    const std::vector<bool> expected{false, false, true, true};
    EXPECT_EQ(marks(play), expected);

    root()->removeAllChildren();
    restartStore();
    EXPECT_EQ(marks(showStored()), expected) << "after a restart and a continue";

    root()->removeAllChildren();
    play = startStory("S", 0);
    advance(1.0);
    tapThroughText();
    advance(1.0);
    tapThroughText();
    advance(1.0);
    EXPECT_EQ(marks(play), (std::vector<bool>{false, false})) << "a new play of the chapter";
}

// Each 戻る leads to its step the way the chapter reached it, and the story player made anew
// there shows it; the log then ends at that step.
TEST_F(DetailedLog, ReturnLeadsToItsStepAndTheStoredProgressFollows) {
    turnOn();
    struct Case {
        const char* place;
        std::function<void()> store;
        std::string line;  // the entry whose 戻る is pressed
        std::string scene;
        int step;
        bool needBack;
        int parentStep;
        size_t entries;  // in the log opened afterwards
    };
    const std::vector<Case> cases = {
        {"within the parent", [&] { storeInParent(7); }, "語り", "H", 6, false, 6, 7},
        {"within a branch", [&] { storeInBranch("HA", 2); }, "枝一", "HA", 1, true, 9, 9},
        {"out of a branch", [&] { storeInBranch("HA", 2); }, "朝だ", "H", 1, false, 1, 1},
        {"into the branch taken", [&] { storeBackInParent("HA", 2, 9); }, "枝一", "HA", 1, true, 9,
         9},
        {"before the branch, from after it", [&] { storeBackInParent("HA", 2, 9); }, "語り", "H",
         6, false, 6, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        c.store();
        Layer_GamePlay* play = showStored();
        Layer_Log* log = openLog(play);
        ASSERT_NE(log, nullptr);
        const engine::Weak<Layer_GamePlay> old(play);
        pressReturnOn(log, c.line);
        EXPECT_EQ(game().getCurrentGameScene(), c.scene);
        EXPECT_EQ(storedStep(), c.step);
        EXPECT_EQ(game().needBackToMainChapter(), c.needBack);
        EXPECT_EQ(game().getCurrentGameStepInScene("H"), c.parentStep);
        Layer_GamePlay* next = currentPlayer();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(old.get(), nullptr) << "a new story player";
        EXPECT_EQ(screensOfType("Layer_GamePlay"), 1);
        ASSERT_NE(next->currentAction.get(), nullptr);
        EXPECT_NE(next->currentAction->getText().find(c.line.substr(0, 3)), std::string::npos);
        EXPECT_EQ(chapterHistory().size(), c.entries) << "entries after the step are dropped";
        root()->removeAllChildren();
        harness().advanceFrames(1);
    }
}

// Back in a branch through 戻る, the branch plays on to its end and returns into the parent at
// the row after the choice, as it did the first time.
TEST_F(DetailedLog, ABranchReturnedToEndsBackInTheParent) {
    turnOn();
    storeBackInParent("HA", 2, 9);
    Layer_Log* log = openLog(showStored());
    ASSERT_NE(log, nullptr);
    pressReturnOn(log, "枝一");
    ASSERT_EQ(game().getCurrentGameScene(), "HA");
    tapThroughText();
    advance(1.0);
    tapThroughText();
    advance(1.0);
    EXPECT_EQ(game().getCurrentGameScene(), "H");
    EXPECT_EQ(storedStep(), 9);
    EXPECT_FALSE(game().needBackToMainChapter());
}

// Choosing through the buttons records the branch, so the history knows it after the return; a
// step back onto the choice and the other option replaces it.
TEST_F(DetailedLog, TheChoiceTakenIsRecordedWhenChosen) {
    storeInParent(8);
    Layer_GamePlay* play = showStored();
    advance(5.0);
    play->onClickChoiceTwo(nullptr);
    advance(1.0);
    EXPECT_EQ(choiceTaken("H", 8), "HB");
    tapThroughText();
    advance(1.0);
    ASSERT_EQ(game().getCurrentGameScene(), "H");
    std::vector<Seen> history = brief(chapterHistory());
    ASSERT_GE(history.size(), 3u);
    EXPECT_EQ(history[history.size() - 3].option, "残る");
    EXPECT_EQ(history[history.size() - 2].scene, "HB");

    root()->removeAllChildren();
    storeInParent(8);
    play = showStored();
    advance(5.0);
    play->onClickChoiceOne(nullptr);
    EXPECT_EQ(choiceTaken("H", 8), "HA");
}

// A save keeps the branches taken on its way, so loading it gives its own history back even when
// the chapter has since been played through the other branch.
TEST_F(DetailedLog, ALoadedSaveHasTheHistoryOfItsOwnWay) {
    storeBackInParent("HA", 2, 9);
    Layer_GamePlay* play = showStored();
    const std::optional<SaveRecord> saved = storySnapshot();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->choices, "H#8=HA@2");
    ASSERT_TRUE(save_slots::write(1, *saved));
    const std::vector<Seen> history = brief(chapterHistory());

    play->removeFromParent();
    storeBackInParent("HB", 1, 9);
    game().setCurrentGameStepInScene(1, "HA");  // the other way read HA's first line only
    play = showStored();
    ASSERT_NE(brief(chapterHistory()), history);
    ASSERT_TRUE(loadSlot(1, *play));
    advance(1.5);
    EXPECT_EQ(choiceTaken("H", 8), "HA");
    EXPECT_EQ(game().getCurrentGameStepInScene("HA"), 2);
    EXPECT_EQ(brief(chapterHistory()), history);

    // Saved in a branch that is the chapter's end (no row after the choice), the parent's choice
    // row comes back with it.
    writeScript("E", {{.action = 8, .text = "前", .name = "母"},
                      {.action = 9,
                       .text = "最後の選択",
                       .choiceOne = "左",
                       .choiceTwo = "右",
                       .fileOne = "EA",
                       .fileTwo = "EB"}});
    writeScript("EA", {{.action = 8, .text = "左の道", .name = "友"}});
    writeScript("EB", {{.action = 8, .text = "右の道", .name = "友"}});
    game().setNeedBackToMainChapter(false);
    game().setCurrentGameStepInScene(2, "E");
    recordChoiceTaken("E", 2, "EB");
    game().setCurrentGameScene("EB");
    game().setCurrentGameStepInScene(1, "EB");
    EXPECT_EQ(choicesOnWay(), "E#2=EB@1");
    const std::vector<Seen> atTheEnd = brief(chapterHistory());
    game().setCurrentGameStepInScene(1, "E");  // the store moved on since
    restoreChoicesOnWay("E#2=EB@1");
    EXPECT_EQ(game().getCurrentGameStepInScene("E"), 2);
    EXPECT_EQ(brief(chapterHistory()), atTheEnd);

    // Text not written by a save is left out, the rest taken.
    restoreChoicesOnWay("junk;H#8HB@1;H#8=HB@1;=@");
    EXPECT_EQ(choiceTaken("H", 8), "HB");
    EXPECT_EQ(game().getCurrentGameStepInScene("HB"), 1);
}

}  // namespace
}  // namespace menus_test
