// The story player's chapter flow: the interstitial flag, the title card, choices and branches,
// the end of a scene, misspelt branches, quick taps, and progress writes that survive a kill.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/label.h"
#include "engine/widgets/image_button.h"
#include "game/base/InterstitialSound.h"
#include "game/state/EntryInterstitial.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/gameplay/ReadSteps.h"
#include "game/platform/NullAdClient.h"
#include "story_fixture.h"

namespace story_test {
namespace {

using Chapter = StoryTest;

// Collects the texts of the direct children that are labels, in child order. Other nodes, such as
// a picture, are passed over, and labels deeper in the tree are not reached.
std::vector<std::string> labelTexts(engine::Node* node) {
    std::vector<std::string> texts;
    for (engine::Node* child : node->children()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->text());
    }
    return texts;
}

// --- interstitial ----------------------------------------------------------------------------

class ReadyAds : public NullAdClient {
  public:
    explicit ReadyAds(bool ready) : ready_(ready) {}
    // The base class is called for its record of the query, and its answer is dropped in favour of
    // the fixed one. This lets the test compare the calls while it decides whether an ad is ready.
    bool isAvailable(const std::string& name) override {
        NullAdClient::isAvailable(name);
        return ready_;
    }

  private:
    bool ready_;
};

TEST_F(Chapter, InterstitialShowsOncePerFlagAndTheFlagClearsEvenWithoutAnAd) {
    struct Case {
        bool flag, ready;
        std::vector<NullAdClient::Call> calls;
    };
    // With the flag off the client is not even asked. With the flag on it is asked once, and show
    // follows only when an ad is ready.
    const std::vector<Case> cases = {
        {false, true, {}},
        {true, false, {{"isAvailable", "interstitial_ad"}}},
        {true, true, {{"isAvailable", "interstitial_ad"}, {"show", "interstitial_ad"}}},
    };
    writeScript("1", {{.action = 5}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << c.ready);
        auto client = std::make_unique<ReadyAds>(c.ready);
        // install takes ownership of the client, so a plain pointer is kept for reading its calls.
        // It is used only until the next case installs another client.
        ReadyAds* ads = client.get();
        AdClient::install(std::move(client));
        game().setNeedShowInterstitialAd(c.flag);
        game().setCurrentGameScene("1");
        game().setCurrentGameStepInScene(1, "1");
        read_steps::markRead("1", 1);  // resumed: the step on screen was seen before
        entry_interstitial::claim();   // as the tap that leads into the story does
        EXPECT_FALSE(game().needShowInterstitialAd());
        // The count is taken after the claim and the set-up writes, so only commits made by the
        // player's creation and first frame can change it.
        const uint64_t commits = engine::PersistentStore::instance().commitCount();
        Layer_GamePlay* play = Layer_GamePlay::create();
        ASSERT_NE(play, nullptr);
        root()->addChild(play, Layer_GamePlay::kZInRootScene);
        harness().advanceFrames(1);
        EXPECT_EQ(engine::PersistentStore::instance().commitCount(), commits)
            << "the entry frame writes nothing";
        EXPECT_EQ(ads->calls(), c.calls);
        // The claim is used up whether or not an ad was shown, so it can't lead to an ad on a
        // later entry.
        EXPECT_FALSE(entry_interstitial::isClaimed());
        EXPECT_EQ(engine::AudioPlayer::instance().record().effectsPaused, c.flag && c.ready);
        // Effects stay paused after a shown ad until this call, and a pause left over would spoil
        // the check in a following case.
        interstitial_sound::resumeAfterInterstitial();  // as the ad's closing would
        play->removeFromParent();
    }
    // A plain client replaces the last ReadyAds, so later tests do not get its fixed answer.
    AdClient::install(std::make_unique<NullAdClient>());
}

// --- title card ------------------------------------------------------------------------------

TEST_F(Chapter, TitleCardFromTheChapterTable) {
    struct Case {
        std::string scene;
        std::vector<std::string> lines;
        // Counts every child of the card, pictures included: two labels and a picture make 3, and
        // a picture that can't be found leaves 2. A scene without a row in the table still gets a
        // card, with no children.
        size_t children;
    };
    // Scene 0 takes its texts from the プロローグ row. The row keyed "0" is there to show that it is
    // not used.
    writeChapterTable(
        "プロローグ,プロローグ,雨の夜の鐘,img_card_bell\n"
        "0,ゼロ,読まれない行,img_card_bell\n"
        "1,第一章,既読のつかない夜,no_such_picture\n");
    for (const Case& c : {Case{"0", {"プロローグ", "雨の夜の鐘"}, 3},
                          Case{"1", {"第一章", "既読のつかない夜"}, 2}, Case{"7", {}, 0}}) {
        SCOPED_TRACE(c.scene);
        writeScript(c.scene, {{.action = 5}});
        Layer_GamePlay* play = startStory(c.scene, 0);
        engine::Node* card = play->findChild(Layer_GamePlay::kTagTitleCard);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->zOrder(), Layer_GamePlay::kZTitleCard);
        EXPECT_EQ(labelTexts(card), c.lines);
        EXPECT_EQ(card->children().size(), c.children);
        play->removeFromParent();
    }
}

// --- choices ---------------------------------------------------------------------------------

class Choices : public StoryTest {
  protected:
    // Chapter 2 asks at row 2; `rowsAfter` rows follow the choice. Branch 2A has two rows.
    Layer_GamePlay* startAtChoice(int rowsAfter, int conditionAfter = 1) {
        std::vector<Row> rows = {{.action = 5},
                                 {.action = 9,
                                  .text = "どうする？",
                                  .choiceOne = "行く",
                                  .choiceTwo = "帰る",
                                  .fileOne = "2A",
                                  .fileTwo = "2B"}};
        // With rowsAfter at 0 the choice is the scene's last row, which decides whether a branch
        // comes back to chapter 2 or ends it.
        for (int i = 0; i < rowsAfter; ++i)
            rows.push_back({.action = 5, .condition = conditionAfter});
        writeScript("2", rows);
        writeScript("2A", {{.action = 5, .text = "枝の一"}, {.action = 5, .text = "枝の二"}});
        writeScript("2B", {{.action = 5}});
        Layer_GamePlay* play = startStory("2", 1);
        tapStory();
        EXPECT_EQ(storedStep(), 2);
        tapThroughText();  // the question's text is whole: the choice comes
        // The second button is in place 3.4 s after the choice appears, so 3.5 s leaves both at
        // rest.
        advance(3.5);
        return play;
    }
    // The overlay's first two children are the buttons, so index 0 is the first choice and 1 the
    // second. The result is null once the choice is closed, and at() throws for an index past the
    // last child.
    engine::ImageButton* choiceButton(Layer_GamePlay* play, int index) {
        engine::Node* overlay = play->findChild(Layer_GamePlay::kTagChoice);
        if (overlay == nullptr) return nullptr;
        return dynamic_cast<engine::ImageButton*>(overlay->children().at(index));
    }
    // Taps the button's middle, converted to stage coordinates, so it works wherever the button
    // stands at that moment.
    void tapButton(engine::Node* button) {
        harness().tap(
            button->toWorld({button->contentSize().width / 2, button->contentSize().height / 2}));
    }
};

TEST_F(Choices, ButtonsSlideInFromOppositeSidesAboveAndBelowTheCentreLine) {
    writeScript("2", {{.action = 9,
                       .text = "？",
                       .choiceOne = "行く",
                       .choiceTwo = "帰る",
                       .fileOne = "2A",
                       .fileTwo = "2B"}});
    Layer_GamePlay* play = startStory("2", 1);
    tapThroughText();
    // No time has passed since the tap, so the positions checked first are the starting ones: the
    // first button's right edge at 0 and the second's left edge at 750, both just outside the
    // stage.
    engine::ImageButton* one = choiceButton(play, 0);
    engine::ImageButton* two = choiceButton(play, 1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    const float centreX = play->screenOrigin.x + play->screenSize.width / 2;
    const float centreY = play->screenOrigin.y + play->screenSize.height / 2;
    const float width = one->contentSize().width, height = one->contentSize().height;
    EXPECT_FLOAT_EQ(one->position().x, -width / 2);
    EXPECT_FLOAT_EQ(two->position().x, 750 + width / 2);
    // The slides run one after the other: at 2.4 s the first button is in place and the second has
    // not moved yet.
    advance(2.4);
    EXPECT_FLOAT_EQ(one->position().x, centreX);
    EXPECT_FLOAT_EQ(two->position().x, 750 + width / 2);
    advance(1.0);
    EXPECT_FLOAT_EQ(two->position().x, centreX);
    // The first button is the upper one. Its lower edge is 20 above the centre line and the
    // second's upper edge 20 below it, which makes a gap of 40.
    EXPECT_FLOAT_EQ(one->position().y - height / 2 - (two->position().y + height / 2), 40);
    EXPECT_FLOAT_EQ(one->position().y - height / 2 - 20, centreY);
    EXPECT_EQ(play->findChild(Layer_GamePlay::kTagChoice)->opacity(), 205);
}

// The question must stay readable once the buttons are in: above them, over the shade, inside
// the phone screen; a one-line and a three-line question.
TEST_F(Choices, QuestionStandsAboveTheButtonsOnceTheyAreInPlace) {
    // Boxes are compared in stage coordinates, because the question and the buttons may have
    // different parents and local positions would not be comparable.
    const auto worldBox = [](engine::Node* node) {
        return node->nodeToWorld().boundsOf(node->contentSize());
    };
    // The comparisons are strict, so boxes that only share an edge do not count as overlapping.
    const auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() &&
               b.minY() < a.maxY();
    };
    for (const std::string question : {"どうする？", "扉の向こうで鐘が鳴った。\n行くか、戻るか。\nヒカルは決めた。"}) {
        SCOPED_TRACE(question);
        writeScript("2", {{.action = 9,
                           .text = question,
                           .choiceOne = "行く",
                           .choiceTwo = "帰る",
                           .fileOne = "2A",
                           .fileTwo = "2B"}});
        // Choosing at the end of the loop plays this branch, so its script has to exist.
        writeScript("2A", {{.action = 5}});
        Layer_GamePlay* play = startStory("2", 1);
        tapThroughText();
        advance(3.5);
        engine::Node* overlay = play->findChild(Layer_GamePlay::kTagChoice);
        ASSERT_NE(overlay, nullptr);
        engine::Label* shown = nullptr;
        // Only the overlay's direct children are looked at, which finds the question's own label
        // without searching inside the buttons.
        for (engine::Node* child : overlay->children())
            if (auto* label = dynamic_cast<engine::Label*>(child)) shown = label;
        ASSERT_NE(shown, nullptr) << "the question is on the overlay, above its shade";
        auto* mask = dynamic_cast<Layer_Mask*>(play->findChild(Layer_GamePlay::kTagMask));
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(shown->text(), mask->textLabel()->text());
        EXPECT_FALSE(mask->textLabel()->isVisible()) << "no second copy behind the buttons";
        const engine::Rect box = worldBox(shown);
        EXPECT_FALSE(overlaps(box, worldBox(choiceButton(play, 0))));
        EXPECT_FALSE(overlaps(box, worldBox(choiceButton(play, 1))));
        // The first button is the upper one, so a question above its top edge is clear of both.
        EXPECT_GT(box.minY(), worldBox(choiceButton(play, 0)).maxY());
        EXPECT_LE(box.maxY(), play->screenOrigin.y + play->screenSize.height);

        play->onClickChoiceOne(nullptr);
        EXPECT_EQ(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
        root()->removeAllChildren();
    }
}

TEST_F(Choices, ChoiceWithRowsAfterItPlaysTheBranchAndResumesTheParent) {
    Layer_GamePlay* play = startAtChoice(2);
    engine::ImageButton* first = choiceButton(play, 0);
    ASSERT_NE(first, nullptr);
    tapButton(first);
    EXPECT_EQ(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
    EXPECT_EQ(game().getCurrentGameScene(), "2A");
    EXPECT_EQ(storedStep(), 1);
    // The parent's step is moved past the choice, from 2 to 3, when the branch starts, so coming
    // back does not ask the question again.
    EXPECT_EQ(game().getCurrentGameStepInScene("2"), 3);
    EXPECT_TRUE(game().needBackToMainChapter());
    EXPECT_EQ(play->currentAction->getText(), "枝の一");

    // The first tap goes to the branch's second row, and the next one runs past its end.
    tapStory();
    tapStory();  // after the branch's last row: back into chapter 2 at the row after the choice
    EXPECT_EQ(game().getCurrentGameScene(), "2");
    EXPECT_EQ(storedStep(), 3);
    EXPECT_FALSE(game().needBackToMainChapter());
    // The branch keeps its last row as its stored step; coming back changes the current scene, not
    // the branch's own place.
    EXPECT_EQ(game().getCurrentGameStepInScene("2A"), 2);
    EXPECT_EQ(play->findChild(Layer_GamePlay::kTagTitleCard), nullptr);
    // The tests that do end a chapter find the end screen after the same 1.1 s, so its absence
    // here means that the chapter goes on.
    advance(1.1);
    EXPECT_EQ(screenOfType("Layer_EndGameScene"), nullptr);
}

TEST_F(Choices, ChoiceAsTheLastStepMakesTheBranchTheEndOfTheChapter) {
    Layer_GamePlay* play = startAtChoice(0);
    play->onClickChoiceTwo(nullptr);
    EXPECT_EQ(game().getCurrentGameScene(), "2B");
    EXPECT_FALSE(game().needBackToMainChapter());
    // No row follows the choice, so the parent's step stays at 2 and no return is noted. The
    // one-row branch then ends the chapter with a single tap.
    EXPECT_EQ(game().getCurrentGameStepInScene("2"), 2);
    tapStory();
    advance(1.1);
    EXPECT_NE(screenOfType("Layer_EndGameScene"), nullptr);
    EXPECT_EQ(game().getCurrentGameScene(), "2B");
}

TEST_F(Choices, NoTapLeavesAChoiceWhateverTheNextCondition) {
    for (int condition : {1, 2, 3, 4, 6}) {
        SCOPED_TRACE(condition);
        Layer_GamePlay* play = startAtChoice(1, condition);
        // Each tap is followed by a second of waiting, so a step or a screen change that comes
        // with a delay would show too.
        for (int i = 0; i < 3; ++i) {
            harness().tap({375, 1250});  // below the buttons
            advance(1.0);
        }
        EXPECT_EQ(storedStep(), 2);
        EXPECT_EQ(game().getCurrentGameScene(), "2");
        EXPECT_NE(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
        EXPECT_FALSE(play->isChangingLayer);
        play->removeFromParent();
    }
}

TEST_F(Choices, MisspeltBranchWritesNothingAndKeepsTheChoice) {
    // An empty name and the name of a script that was not written must both be refused.
    for (const std::string branch : {"", "2C"}) {
        SCOPED_TRACE(branch);
        std::vector<Row> rows = {{.action = 5},
                                 {.action = 9,
                                  .text = "？",
                                  .choiceOne = "行く",
                                  .choiceTwo = "帰る",
                                  .fileOne = branch,
                                  .fileTwo = "2B"},
                                 {.action = 5}};
        writeScript("2", rows);
        Layer_GamePlay* play = startStory("2", 2);
        tapThroughText();
        advance(3.5);
        // The capture covers just the one call, so the count of line ends below proves that the
        // refusal gives exactly one message. That message has to name the row, 2, so that the
        // script's author can find it.
        testing::internal::CaptureStderr();
        play->onClickChoiceOne(nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("row 2"), std::string::npos) << said;
        EXPECT_EQ(game().getCurrentGameScene(), "2");
        EXPECT_EQ(storedStep(), 2);
        EXPECT_FALSE(game().needBackToMainChapter());
        EXPECT_NE(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
        play->removeFromParent();
    }
}

TEST_F(Choices, SecondChoiceTapDuringTheBranchesChangeWritesNothing) {
    writeScript("2", {{.action = 5},
                      {.action = 9,
                       .text = "？",
                       .choiceOne = "行く",
                       .choiceTwo = "帰る",
                       .fileOne = "2A",
                       .fileTwo = "2B"},
                      {.action = 5}});
    writeScript("2A", {{.action = 13, .image = "img_chat_list"}, {.action = 5}});
    Layer_GamePlay* play = startStory("2", 2);
    tapThroughText();
    advance(3.5);
    play->onClickChoiceOne(nullptr);  // the branch opens with a screen change
    advance(0.1);
    // The handler is called directly, so the check does not depend on whether the second button
    // can still be tapped during the change.
    play->onClickChoiceTwo(nullptr);
    EXPECT_EQ(game().getCurrentGameScene(), "2A");
    EXPECT_EQ(storedStep(), 1);
    // Chapter 2 was moved to step 3 by the first choice; the second must neither move it again nor
    // switch the scene to 2B.
    EXPECT_EQ(game().getCurrentGameStepInScene("2"), 3);
}

TEST_F(Chapter, TwoTapsAtTheEndOfAChapterHandOverOnce) {
    writeScript("1", {{.action = 5}});
    startStory("1", 1);
    tapStory();
    advance(0.1);
    tapStory();
    // The wait is long enough for a second hand-over to finish as well, and the screens are
    // counted, since a search for the first one would miss a duplicate.
    advance(2.5);
    EXPECT_EQ(screensOfType("Layer_EndGameScene"), 1);
    EXPECT_EQ(game().getCurrentGameScene(), "1");
    EXPECT_EQ(storedStep(), 1);
}

TEST_F(Chapter, BranchFlagOnAMainChapterIsClearedAndTheChapterEnds) {
    writeScript("3", {{.action = 5}});
    // The flag is set as if a branch were being played, while scene 3 is a chapter of its own with
    // no parent to go back to.
    game().setNeedBackToMainChapter(true);
    Layer_GamePlay* play = startStory("3", 1);
    tapStory();
    EXPECT_FALSE(game().needBackToMainChapter());
    EXPECT_EQ(game().getCurrentGameScene(), "3");
    advance(1.1);
    EXPECT_NE(screenOfType("Layer_EndGameScene"), nullptr);
    (void)play;
}

TEST_F(Chapter, BackToTheTitleKeepsTheStoredPlace) {
    writeScript("1", {{.action = 5}, {.action = 5}});
    Layer_GamePlay* play = startStory("1", 2);
    // Leaving must not touch the place in the story: the step is still 2 afterwards, so a later
    // continue picks up at that row.
    play->goBackToTopScreen();
    harness().advanceFrames(1);
    EXPECT_EQ(screenOfType("Layer_GamePlay"), nullptr);
    engine::Node* top = screenOfType("Layer_Top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->zOrder(), 2);
    EXPECT_EQ(game().getCurrentGameScene(), "1");
    EXPECT_EQ(storedStep(), 2);
}

// --- progress writes under a kill ------------------------------------------------------------

// Runs `act` in a forked child that is killed right after progress write `killAfter`; the store
// is reopened in the parent afterwards, as a restart would.
template <class Act>
void runKilledAfterWrite(const std::string& storePath, int killAfter, Act act) {
    // The fork gives the child a copy of the whole game in memory, so whatever act does there
    // leaves the parent's nodes as they were. Only the store file is shared between the two.
    const pid_t child = fork();
    if (child == 0) {
        engine::PersistentStore::instance().close();
        engine::PersistentStore::instance().open(storePath);
        // SIGKILL can't be caught, so the child dies without running any clean-up and a
        // transaction that is still open stays uncommitted. The hook is set in the child alone.
        Layer_GamePlay::setAfterProgressWriteHook([killAfter](int write) {
            if (write == killAfter) raise(SIGKILL);
        });
        act();
        // Reached only when fewer than killAfter writes took place. _exit leaves without running
        // the exit handlers and static destructors copied from the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must really have died from the kill. A normal exit would mean that the chosen
    // write was never reached, and the store checks after it would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(Choices, ChoosingIsOneCommitUnderAKillBetweenItsWrites) {
    Layer_GamePlay* play = startAtChoice(2);
    // One player serves all three rounds, because each child chooses on its own copy and the
    // parent's player still stands at the choice. Dying after write 1, 2 or 3 must leave the same
    // old state, so none of the writes may be kept before the commit.
    for (int k : {1, 2, 3}) {
        SCOPED_TRACE(k);
        runKilledAfterWrite(storePath(), k, [play] { play->onClickChoiceOne(nullptr); });
        // Reopening makes the parent read what is really in the file and not what its earlier
        // connection held.
        restartStore();
        EXPECT_EQ(game().getCurrentGameScene(), "2");
        EXPECT_EQ(game().getCurrentGameStepInScene("2"), 2);
        EXPECT_FALSE(game().needBackToMainChapter());
        EXPECT_EQ(game().getCurrentGameStepInScene("2A"), 0);
    }
}

TEST_F(Choices, ReturningFromABranchIsOneCommitUnderAKill) {
    Layer_GamePlay* play = startAtChoice(2);
    play->onClickChoiceOne(nullptr);
    tapStory();
    // The branch has two rows, so step 2 is its last and the tap in the child is the one that goes
    // back to chapter 2.
    ASSERT_EQ(storedStep(), 2);
    runKilledAfterWrite(storePath(), 1, [this] { tapStory(); });
    restartStore();
    // After a kill on the first write of the return, the store must still name the branch and
    // still hold the flag. With only one of the two changed, a restart could not find its way back
    // to the parent.
    EXPECT_EQ(game().getCurrentGameScene(), "2A");
    EXPECT_TRUE(game().needBackToMainChapter());
}

}  // namespace
}  // namespace story_test
