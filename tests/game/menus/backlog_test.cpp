// The backlog: which steps make entries and how they read, how far it reads, its openers, and
// its touches (a tap closes, a drag scrolls, the wheel scrolls).
#include <gtest/gtest.h>

#include "engine/render/label.h"
#include "engine/widgets/list_area.h"
#include "game/gameplay/BacklogEntries.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Log.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/storydata/GameAction.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

// Checks the backlog at three depths: the entry one step makes, the list a stored scene and step
// give, and the window that shows that list over the story. The list tests write a script, set the
// scene and step in the game state and compare strings. The window tests start the story at a
// step, tap a backlog button and then send taps, drags and wheel turns. Steps count rows from one,
// so step 0 has no entries and step n takes in row n. The story's stored step shows whether input
// aimed at the window got through to the story.
class Backlog : public MenusTest {
  protected:
    // The scene and step go into the game state first because currentSceneBacklog() takes no
    // arguments and works from what is stored there.
    std::vector<std::string> entriesAt(const std::string& scene, int step) {
        game().setCurrentGameScene(scene);
        game().setCurrentGameStepInScene(step, scene);
        return currentSceneBacklog();
    }
    // Reads only the items laid out so far, so a long scene has to finish filling before this
    // gives the whole list. The cast is unchecked and relies on the first child of every item
    // being its label.
    static std::vector<std::string> shown(Layer_Log* log) {
        std::vector<std::string> texts;
        for (size_t i = 0; i < log->list()->itemCount(); ++i) {
            texts.push_back(static_cast<engine::Label*>(log->list()->item(i)->children()[0])->text());
        }
        return texts;
    }
    // A story on the scene, at the step, with its text shown whole.
    Layer_GamePlay* storyAt(const std::string& scene, int step) {
        // The tap is sent only while text is still running, where it completes the line. Sent
        // after that, it could move the story past the step the test asked for.
        Layer_GamePlay* play = startStory(scene, step);
        advance(1.0);
        if (Utils::getInstance().isRunningActionText()) tapStory();
        return play;
    }
    // Gives null when the tap opened nothing, so callers assert on the result before using it.
    Layer_Log* openFromStory(Layer_GamePlay* play) {
        tapNode(play->findChild(Layer_GamePlay::kTagLogButton));
        return childOfType<Layer_Log>(play);
    }
};

using V = std::vector<std::string>;

// An entry is the speaker's name, a line break and the text, while veil text stands alone without
// a name line. An empty string means the step makes no entry. Talk with nothing in it still gives
// a lone line break, whereas an empty veil gives nothing.
TEST_F(Backlog, EachKindOfStepMakesItsEntry) {
    game().setUserName("ミナト");
    // Stands in for the chat log and knows only id 12. Any other id gives a blank line, which is
    // how the line_99 case comes to read as an empty name over empty brackets.
    const BacklogChatLookup chat = [](int id) {
        return id == 12 ? BacklogChatLine{"ヒカル", "ヒカル、見て"} : BacklogChatLine{};
    };
    struct Case {
        ActionId kind;
        std::string name, text, entry;
    };
    // In the name field ヒカル is replaced by the player's name only when it is the whole name, so
    // ヒカルの母 stays as it is. Inside the text it is replaced wherever these cases have it: ヒカルは走った
    // becomes ミナトは走った.
    const Case cases[] = {
        {ActionId::Talk, "ヒカル", "ヒカルです", "ミナト\nミナトです"},
        {ActionId::Talk, "ヒカルの母", "おかえり", "ヒカルの母\nおかえり"},
        {ActionId::Talk, "", "", "\n"},
        {ActionId::ChatMessageArrives, "", "line_12", "ミナト\n「ミナト、見て」"},
        {ActionId::OpenChat, "", "line_12", "ミナト\n「ミナト、見て」"},
        {ActionId::ChatNotification, "", "line_99", "\n「」"},
        {ActionId::MaskText, "", "ヒカルは走った", "ミナトは走った"},
        {ActionId::MaskNarrationPurple, "", "夜", "夜"},
        {ActionId::MaskTextPink, "", "", ""},
        {ActionId::SetCurrentUser, "", "2", ""},
        {ActionId::Choice, "", "どうする", ""},
        {ActionId::CloseMask, "", "x", ""},
    };
    // One action is reused for every case, and Retained keeps it alive for the whole loop. The
    // setters run after the parse call so that the case's own values are the ones in place when
    // the entry is made.
    engine::Retained<GameAction> step(GameAction::create());
    for (const Case& c : cases) {
        step->parseDataFromCSV(nullptr, 0);
        step->setActionId(c.kind);
        step->setCSVName(c.name);
        step->setText(c.text);
        EXPECT_EQ(backlogEntryFor(*step, chat, "ミナト"), c.entry) << static_cast<int>(c.kind) << c.text;
    }
}

TEST_F(Backlog, ItReadsTheScriptUpToTheStepOnScreen) {
    // Five rows of which three make entries: row 2 sets the current user and row 3 is a veil
    // without text. Step 3 therefore still reads as one entry, and step 4 adds the second.
    writeScript("B", {{.action = 8, .text = "一", .name = "A"},
                      {.action = 14, .text = "2"},
                      {.action = 4, .text = ""},
                      {.action = 7, .text = "語り"},
                      {.action = 8, .text = "五", .name = "B"}});
    EXPECT_EQ(entriesAt("B", 0), V{});
    EXPECT_EQ(entriesAt("B", 3), V{"A\n一"}) << "talk, current user, empty veil: one entry";
    EXPECT_EQ(entriesAt("B", 4), (V{"A\n一", "語り"}));
    // A stored step beyond the script stops at its last row.
    const V all{"A\n一", "語り", "B\n五"};
    EXPECT_EQ(entriesAt("B", 5), all);
    EXPECT_EQ(entriesAt("B", 6), all);
    // The largest int, at which adding one to the step would overflow.
    EXPECT_EQ(entriesAt("B", 2147483647), all);
    EXPECT_EQ(entriesAt("none", 3), V{}) << "a missing script gives an empty list";
}

// Chat steps show the message of the id after the step text's first five bytes, read from the
// chat log once per opening however many chat steps the scene has.
TEST_F(Backlog, ChatStepsShowTheirMessageFromOneReadOfTheChatLog) {
    // Id 12 appears twice and the first row wins. The sender is looked up in the user table
    // through the from column, so id 11, sent by user 2, is headed ゆり.
    writeTable("line_message.csv",
               "id,from,to,text,date,scene,clear\n"
               "11,2,1,またあした,10:00,1,\n"
               "12,1,2,ヒカルだよ,10:01,1,\n"
               "12,2,1,二つ目の12は読まれない,10:02,1,\n");
    writeTable("line_user.csv", "id,avatar,name\n1,icon_hikaru,ヒカル\n2,icon_yuri,ゆり\n");
    game().setUserName("ミナト");
    // Id 404 has no message, and the text of the last row is shorter than the five bytes that
    // precede an id. Both still make an entry, with an empty name and empty brackets.
    writeScript("B", {{.action = 1, .text = "line_11"},
                      {.action = 2, .text = "line_12"},
                      {.action = 3, .text = "line_404"},
                      {.action = 2, .text = "line"}});
    const auto& files = engine::ResourceFiles::instance();
    // The read count keeps running from earlier reads, so the test compares the difference and not
    // the total.
    const size_t before = files.readCount("line_message.csv");
    EXPECT_EQ(entriesAt("B", 4),
              (V{"ゆり\n「またあした」", "ミナト\n「ミナトだよ」", "\n「」", "\n「」"}));
    EXPECT_EQ(files.readCount("line_message.csv"), before + 1);
}

TEST_F(Backlog, TheStorysButtonOpensItDimmedWithTheStepOnScreenLast) {
    // The story stands on the second of three rows. The third must stay out of the list, and it
    // also leaves the story a step to move to if the closing tap were to reach it.
    writeScript("B", {{.action = 8, .text = "一", .name = "A"},
                      {.action = 8, .text = "二", .name = "B"},
                      {.action = 8, .text = "三", .name = "C"}});
    Layer_GamePlay* play = storyAt("B", 2);
    Layer_Log* log = openFromStory(play);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->zOrder(), Layer_GamePlay::kZOverlay);
    EXPECT_EQ(shown(log), (V{"A\n一", "B\n二"}));
    EXPECT_TRUE(log->screenCover->isVisible());
    EXPECT_EQ(log->screenCover->opacity(), 205);
    EXPECT_EQ(log->list()->scrollOffset(), 0) << "opens at the oldest entry";
    auto* label = static_cast<engine::Label*>(log->list()->item(0)->children()[0]);
    EXPECT_EQ(label->lineHeight(), 72);
    EXPECT_EQ(log->list()->item(0)->contentSize().height, label->contentSize().height + 60);

    harness().tap({375, 700});
    EXPECT_EQ(childOfType<Layer_Log>(play), nullptr);
    EXPECT_EQ(storedStep(), 2) << "the closing tap does not reach the story";
}

// A long scene's backlog opens with its first two screens of entries laid out; the rest follow
// a batch a frame, in order, and the list stays at the oldest entry meanwhile.
TEST_F(Backlog, ALongSceneFillsInOverTheFirstFrames) {
    std::vector<Row> rows;
    for (int i = 0; i < 400; ++i) {
        rows.push_back({.action = 8, .text = "台詞" + std::to_string(i + 1), .name = "A"});
    }
    writeScript("B", rows);
    Layer_GamePlay* play = storyAt("B", 400);
    Layer_Log* log = openFromStory(play);
    ASSERT_NE(log, nullptr);
    // Counted right after opening, before the later batches arrive, so it has to lie strictly
    // between 0 and 400.
    const size_t first = log->list()->itemCount();
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, 400u);
    float height = 0;
    for (size_t i = 0; i < first; ++i) height += log->list()->item(i)->contentSize().height;
    EXPECT_GE(height, log->list()->contentSize().height) << "at least the screen is filled";
    harness().advanceFrames(5);
    EXPECT_FALSE(log->isFilling());
    const std::vector<std::string> texts = shown(log);
    ASSERT_EQ(texts.size(), 400u);
    EXPECT_EQ(texts.front(), "A\n台詞1");
    EXPECT_EQ(texts.back(), "A\n台詞400");
    EXPECT_EQ(log->list()->scrollOffset(), 0);
}

TEST_F(Backlog, NothingOpensBeforeTheSceneBegins) {
    writeScript("B", {{.action = 8, .text = "一"}});
    Layer_GamePlay* play = storyAt("B", 1);
    // The story is started at step 1 and only then is the stored step put back to 0, where the
    // backlog has no entries. The handler is called directly, so the test does not depend on the
    // button.
    game().setCurrentGameStepInScene(0, "B");
    play->onClickLogMenu(nullptr);
    EXPECT_EQ(childOfType<Layer_Log>(play), nullptr);
}

TEST_F(Backlog, TheVeilsButtonOpensItToo) {
    writeScript("B", {{.action = 8, .text = "一", .name = "A"}, {.action = 7, .text = "夜の語り"}});
    Layer_GamePlay* play = storyAt("B", 2);
    // The veil carries its own button under the same tag as the story's, so the search starts from
    // the veil to tap the right one.
    auto* veil = dynamic_cast<Layer_Mask*>(play->findChild(Layer_GamePlay::kTagMask));
    ASSERT_NE(veil, nullptr);
    advance(1.0);
    tapNode(veil->findChild(Layer_GamePlay::kTagLogButton));
    Layer_Log* log = childOfType<Layer_Log>(play);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->zOrder(), Layer_GamePlay::kZOverlay);
    EXPECT_EQ(shown(log), (V{"A\n一", "夜の語り"}));
}

// A touch that ends less than 20 units from where it went down closes the backlog; 20 or more
// is a drag, which scrolls and leaves it open.
TEST_F(Backlog, ADragOfTwentyScrollsAndOneOfNineteenCloses) {
    std::vector<Row> rows;
    // Forty entries make the list taller than the screen; a shorter one would leave the drag
    // nothing to scroll.
    for (int i = 0; i < 40; ++i) rows.push_back({.action = 8, .text = "台詞", .name = "A"});
    writeScript("B", rows);
    struct Case {
        float distance;
        bool open;
    };
    // Each case starts a new story, since the 19 unit drag closes its backlog. At 20 only staying
    // open is checked; the scroll offset is checked for the 300 unit drag, which moves upwards and
    // so further down the list.
    for (const Case c : {Case{19, false}, Case{20, true}, Case{300, true}}) {
        Layer_GamePlay* play = storyAt("B", 40);
        Layer_Log* log = openFromStory(play);
        ASSERT_NE(log, nullptr);
        harness().drag({375, 500}, {375, 500 + c.distance}, 0.3);
        EXPECT_EQ(childOfType<Layer_Log>(play) != nullptr, c.open) << c.distance;
        if (c.distance > 100) {
            EXPECT_GT(log->list()->scrollOffset(), 0);
            harness().tap({375, 500});
            EXPECT_EQ(childOfType<Layer_Log>(play), nullptr) << "a tap after a drag closes";
        }
        play->removeFromParent();
        harness().advanceFrames(1);
    }
}

TEST_F(Backlog, TheMouseWheelScrollsTheListAndNothingBeneath) {
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({.action = 8, .text = "台詞", .name = "A"});
    writeScript("B", rows);
    Layer_GamePlay* play = storyAt("B", 40);
    Layer_Log* log = openFromStory(play);
    ASSERT_NE(log, nullptr);
    harness().turnWheel({375, 700}, -2);  // towards the player: further down the list
    advance(0.3);
    EXPECT_EQ(log->list()->scrollOffset(), 2 * engine::ScrollArea::kWheelStep);
    harness().turnWheel({375, 700}, 1);
    advance(0.3);
    EXPECT_EQ(log->list()->scrollOffset(), engine::ScrollArea::kWheelStep);
    // One step down at this point, so five steps up would end at minus four; the offset stops at
    // 0.
    harness().turnWheel({375, 700}, 5);
    advance(0.3);
    EXPECT_EQ(log->list()->scrollOffset(), 0);
    // Over the banner strip below the list the wheel reaches nothing beneath the backlog.
    harness().turnWheel({375, 40}, -2);
    advance(0.3);
    EXPECT_EQ(log->list()->scrollOffset(), 0);
    EXPECT_EQ(childOfType<Layer_Log>(play), log) << "the wheel closes nothing";
    EXPECT_EQ(storedStep(), 40);
}

}  // namespace
}  // namespace menus_test
