// The story player's step sequence: loading and showing steps, the passages by condition, taps
// and swipes, saved progress, the keyboard's tap, and a step's change waiting for a running one.
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/touch.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/particle_emitter.h"
#include "game/gameplay/StoryKeyTap.h"
#include "game/phone/Layer_GoogleSearch.h"
#include "game/storydata/SceneScriptCache.h"
#include "story_fixture.h"

namespace story_test {
namespace {

using Sequencer = StoryTest;

// Step 0 means that no row has been shown yet. With condition 1 or 4 row 1 waits for the tap; with
// condition 3 it is there right after the start.
TEST_F(Sequencer, NewSceneShowsTheCardAndRowOnesConditionDecidesHowTheFirstStepComes) {
    struct Case {
        int condition;
        int stepAfterStart;
    };
    for (const Case c : {Case{1, 0}, Case{4, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.condition);
        writeScript("1", {{.action = 8, .condition = c.condition, .text = "はじまり"},
                          {.action = 8, .text = "つぎ"}});
        Layer_GamePlay* play = startStory("1", 0);
        EXPECT_NE(play->findChild(Layer_GamePlay::kTagTitleCard), nullptr);
        EXPECT_EQ(storedStep(), c.stepAfterStart);
        tapStory();
        // All cases meet at step 1: the tap brings row 1 for conditions 1 and 4, while for
        // condition 3, where row 1 is already showing, it must not bring row 2.
        EXPECT_EQ(storedStep(), 1);
        advance(1.0);  // the card goes with the first step
        EXPECT_EQ(play->findChild(Layer_GamePlay::kTagTitleCard), nullptr);
        // Each pass starts its own player on the same root scene, so the old one has to go or both
        // would be there for the next tap.
        play->removeFromParent();
    }
}

TEST_F(Sequencer, OneRowScriptEndsTheChapterOnTheTapAfterTheRow) {
    writeScript("1", {{.action = 8, .text = "ひとつだけ"}});
    startStory("1", 1);
    // Two taps: the first completes the running text, the second finds no further row and ends the
    // chapter. The stored step stays 1 instead of becoming 2.
    tapThroughText();
    EXPECT_EQ(storedStep(), 1);
    // The hand-over takes time; after 1.1 s the end screen must have replaced the player on the
    // root scene.
    advance(1.1);
    EXPECT_NE(screenOfType("Layer_EndGameScene"), nullptr);
    EXPECT_EQ(screenOfType("Layer_GamePlay"), nullptr);
    EXPECT_EQ(storedStep(), 1);  // the finished scene stays on its last row
    EXPECT_EQ(game().getCurrentGameScene(), "1");
}

TEST_F(Sequencer, FirstTapCompletesTheTalkTextAndTheNextOneMovesOn) {
    writeScript("1", {{.action = 8, .text = "とても長い台詞がゆっくりと現れる"}, {.action = 8}});
    startStory("1", 1);
    // startStory runs a single frame, so a text this long is still appearing. Without this check
    // the test could pass on a text that was already whole.
    ASSERT_TRUE(Utils::getInstance().isRunningActionText());
    tapStory();
    EXPECT_FALSE(Utils::getInstance().isRunningActionText());
    EXPECT_EQ(storedStep(), 1);
    tapStory();
    EXPECT_EQ(storedStep(), 2);
}

// Both versions of the script get explicit write times one second apart, so the result does not
// depend on how finely the file system stamps files or how fast the test runs.
TEST_F(Sequencer, AScriptEditedBetweenTwoTapsIsReadAgainAndAnUneditedOneIsNot) {
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    writeScript("1", {{.text = "一"}, {.text = "二"}, {.text = "三"}, {.text = "四"}});
    std::filesystem::last_write_time(scriptPath("1"), anHourAgo);
    Layer_GamePlay* play = startStory("1", 1);
    // The cache is shared by the whole process, so its counter is compared with this starting
    // value and not with a fixed number.
    const uint64_t reads = SceneScriptCache::instance().fileReads();
    tapThroughText();
    EXPECT_EQ(play->currentAction->getText(), "二");
    EXPECT_EQ(SceneScriptCache::instance().fileReads(), reads) << "unchanged: not read again";

    // The author rewrites the next rows while the player reads; the stored step still counts.
    writeScript("1", {{.text = "一"}, {.text = "二"}, {.text = "さん"}, {.text = "よん"}});
    std::filesystem::last_write_time(scriptPath("1"), anHourAgo + std::chrono::seconds(1));
    tapThroughText();
    EXPECT_EQ(storedStep(), 3);
    EXPECT_EQ(play->currentAction->getText(), "さん");
    // The row waiting after the current one must come from the edited file too. One new read
    // serves both rows, which is why the counter below grows by exactly one.
    EXPECT_EQ(play->nextAction->getText(), "よん");
    EXPECT_EQ(SceneScriptCache::instance().fileReads(), reads + 1);
}

TEST_F(Sequencer, ABlankTalkTextMovesOnAtTheFirstTap) {
    // The line feed makes the writer quote this cell, so the blank text reaches the player with a
    // line break inside. Nothing is left to appear, and a single tap moves on.
    writeScript("1", {{.action = 8, .text = " \n "}, {.action = 8}});
    startStory("1", 1);
    EXPECT_FALSE(Utils::getInstance().isRunningActionText());
    tapStory();
    EXPECT_EQ(storedStep(), 2);
}

TEST_F(Sequencer, SwipeOfTwentyUnitsDoesNotAdvanceButEveryTouchPlaysTheParticle) {
    struct Case {
        float distance;
        int stepAfter;
    };
    // The limit is inclusive: 19 units still count as a tap and lead to step 2, while 20 is
    // already a swipe and leaves step 1.
    for (const Case c : {Case{19, 2}, Case{20, 1}, Case{80, 1}}) {
        SCOPED_TRACE(c.distance);
        writeScript("1", {{.action = 5}, {.action = 5}});
        Layer_GamePlay* play = startStory("1", 1);
        harness().drag({375, 1000}, {375, 1000 + c.distance}, 0.1);
        EXPECT_EQ(storedStep(), c.stepAfter);
        // The flag must be down again once the finger lifts, or the next tap would be taken for a
        // swipe.
        EXPECT_FALSE(play->isTouchMoved);
        // Exactly one emitter is expected in every pass, for swipes as well, so one left over from
        // the previous pass would also fail here.
        EXPECT_EQ(harness().findAllOfType("ParticleEmitter").size(), 1u);
        play->removeFromParent();
    }
}

// Row 3 has condition 2 and comes by itself. The wait depends on the kinds of the row showing and
// the row to come: kind 2 before 8 takes 3.5 s, 5 before 3 takes 1.0 s and 5 before 8 takes 2.0 s.
TEST_F(Sequencer, TimedPassageWaitsByKindAndIgnoresTaps) {
    struct Case {
        int currentKind, nextKind;
        double seconds;
    };
    for (const Case c : {Case{2, 8, 3.5}, Case{5, 3, 1.0}, Case{5, 8, 2.0}}) {
        SCOPED_TRACE(c.seconds);
        writeScript("1", {{.action = 5},
                          {.action = c.currentKind, .text = "line_0"},
                          {.action = c.nextKind, .condition = 2, .text = "line_0"},
                          {.action = 5}});
        Layer_GamePlay* play = startStory("1", 1);
        tapStory();  // row 2 comes, row 3 is timed
        ASSERT_EQ(storedStep(), 2);
        // Checks both sides of the due time. For 3.5 s, the tap at 3.3 s must change nothing, and
        // at 3.6 s row 3 must have come without another tap.
        advance(c.seconds - 0.2);
        tapStory();
        EXPECT_EQ(storedStep(), 2);
        advance(0.3);
        EXPECT_EQ(storedStep(), 3);
        play->removeFromParent();
    }
}

// Row 3 is of kind 14 and sets the current user to the number in its text. Starting directly on it
// must do that work again, although rows 1 and 2 were never played here.
TEST_F(Sequencer, ResumingReplaysTheSavedStepsWork) {
    writeScript("1", {{.action = 5}, {.action = 5}, {.action = 14, .text = "7"}, {.action = 5}});
    game().setCurrentUserId(0);
    Layer_GamePlay* play = startStory("1", 3);
    EXPECT_EQ(game().getCurrentUserId(), 7);
    EXPECT_EQ(play->findChild(Layer_GamePlay::kTagTitleCard), nullptr);
    play->removeFromParent();

    // Set back to 0, so that the 7 below can only come from the second player's replay.
    game().setCurrentUserId(0);
    restartStore();
    // Created directly and not through startStory, which would store the scene and step again and
    // hide a loss of saved progress.
    Layer_GamePlay* again = Layer_GamePlay::create();
    root()->addChild(again, Layer_GamePlay::kZInRootScene);
    harness().advanceFrames(1);
    EXPECT_EQ(game().getCurrentUserId(), 7);
    EXPECT_EQ(storedStep(), 3);
}

TEST_F(Sequencer, StepBeyondTheScriptEndsTheSceneOnTheNextTap) {
    writeScript("1", {{.action = 5}});
    // The script has one row, so step 9 has neither a row to show nor one to follow. The tap must
    // lead to the end screen and not leave the player stuck.
    startStory("1", 9);
    tapStory();
    advance(1.1);
    EXPECT_NE(screenOfType("Layer_EndGameScene"), nullptr);
}

TEST_F(Sequencer, MissingScriptShowsOnlyTheStageAndNoTapMovesTheStory) {
    // No script is written for this scene. The player is still created, but its current action
    // stays empty, so code that reads currentAction has to allow for that.
    Layer_GamePlay* play = startStory("NOPE", 1);
    EXPECT_FALSE(play->currentAction);
    tapStory();
    // The same time in which a finished scene hands over in the other tests, so a wrongly started
    // ending would be visible by now.
    advance(1.1);
    EXPECT_EQ(storedStep(), 1);
    EXPECT_EQ(screenOfType("Layer_EndGameScene"), nullptr);
}

// The single tap brings row 2, and the nine rows after it must each follow without a tap. One kind
// that never reports itself done would stop the chain and leave a step below 11.
TEST_F(Sequencer, KindsWithoutTheirAppsStillPassByTheirConditions) {
    writeScript("1", {{.action = 5},
                      {.action = 1, .condition = 3, .text = "line_3"},
                      {.action = 2, .condition = 3, .text = "line_4"},
                      {.action = 3, .condition = 3, .text = "line_5"},
                      {.action = 10, .condition = 3, .text = "twitter_1_3"},
                      {.action = 13, .condition = 3, .image = "img_chat_list"},
                      {.action = 25, .condition = 3, .text = "時計塔"},
                      {.action = 27, .condition = 3, .image = "gif_rain"},
                      {.action = 26, .condition = 3, .text = "twitter_1_3"},
                      {.action = 6, .condition = 3, .image = "nothing_here"},
                      {.action = 8, .condition = 3, .text = "おわり"}});
    startStory("1", 1);
    tapStory();
    advance(8.0);
    // Row 11 is the last one and the end of a chapter needs a tap, so the story rests here.
    EXPECT_EQ(storedStep(), 11);
}

// A condition-3 step shown while a screen change runs comes 0.6 s later; when it starts its own
// change, that change waits for the running one instead of being refused.
TEST_F(Sequencer, StepsChangeWaitsForTheRunningChangeToEnd) {
    writeScript("1",
                {{.action = 5}, {.action = 13}, {.action = 25, .condition = 3}, {.action = 5}});
    Layer_GamePlay* play = startStory("1", 1);
    tapStory();  // row 2 fades (1.0 s); row 3 comes at 0.6 s
    // Chosen between 0.6 s, when row 3 comes, and 1.0 s, when row 2's fade ends: the step is
    // already stored as 3 while row 3's own change still waits.
    advance(0.7);
    EXPECT_EQ(storedStep(), 3);
    EXPECT_TRUE(play->isChangeRunningOrWaiting());
    // A tap during a running or waiting change must be ignored, or row 4 would come before row 3's
    // screen has appeared.
    tapStory();
    EXPECT_EQ(storedStep(), 3);
    advance(0.5);  // the first change has ended; row 3's own change runs now
    EXPECT_TRUE(play->isChangingLayer);
    // Now 2.2 s after the first tap. Row 3's change could start only at 1.0 s and lasts until
    // about 2.0 s, so nothing may be running or waiting any more.
    advance(1.0);
    EXPECT_FALSE(play->isChangeRunningOrWaiting());
    advance(Layer_GoogleSearch::kSequenceSeconds);  // row 3's search page has played
    tapStory();
    EXPECT_EQ(storedStep(), 4);
}

TEST_F(Sequencer, EndOfSceneDuringARunningChangeStillHandsOver) {
    // Row 3 has action -1, which ends the scene, and condition 3 brings it while row 2's fade is
    // still running. The ending has to wait for that fade and not get lost.
    writeScript("1", {{.action = 5}, {.action = 13}, {.action = -1, .condition = 3}});
    startStory("1", 1);
    tapStory();
    // Leaves room for the 1.0 s fade and then the hand-over, for which other tests allow 1.1 s.
    advance(2.2);
    EXPECT_NE(screenOfType("Layer_EndGameScene"), nullptr);
    // The ending that waited must be carried out once; a repeated request would put a second end
    // screen on the root scene.
    EXPECT_EQ(screensOfType("Layer_EndGameScene"), 1);
}

TEST_F(Sequencer, KeyboardTapActsOnTheStoryButAnOpaqueLayerAboveTakesIt) {
    writeScript("1", {{.action = 5}, {.action = 5}, {.action = 5}});
    Layer_GamePlay* play = startStory("1", 1);
    // The call only queues the tap; it reaches the story in the frame that follows. Checking the
    // step before that frame would still show 1.
    ASSERT_TRUE(queueStoryTapFromKeyboard());
    harness().advanceFrames(1);
    EXPECT_EQ(storedStep(), 2);

    // A menu over the story swallows every touch, the keyboard's too.
    auto* menu = engine::Node::create();
    play->addChild(menu, Layer_GamePlay::kZOverlay);
    auto* handler = engine::TouchHandler::create();
    handler->setSwallows(true);
    int taken = 0;
    // Counts the touch and returns true each time, so the handler claims it and, because it
    // swallows, nothing below receives it.
    handler->began = [&](engine::Touch&) { return ++taken > 0; };
    harness().stage().touches().attach(handler, menu);
    // Queuing still succeeds with the menu open; what lies on top is decided only when the touch
    // is delivered.
    ASSERT_TRUE(queueStoryTapFromKeyboard());
    harness().advanceFrames(1);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(storedStep(), 2);
}

TEST_F(Sequencer, KeyboardTapPressesNoButton) {
    writeScript("1", {{.action = 8, .text = "ボタンの上"}, {.action = 8}});
    Layer_GamePlay* play = startStory("1", 1);
    tapStory();  // the text is whole; the buttons show
    int clicks = 0;
    auto* button =
        static_cast<engine::ImageButton*>(play->findChild(Layer_GamePlay::kTagPauseButton));
    button->onClick([&](engine::Node*) { ++clicks; });
    // The text is already whole, so this one tap has to bring row 2. Step 2 together with zero
    // clicks shows that it reached the story and not the visible pause button.
    ASSERT_TRUE(queueStoryTapFromKeyboard());
    harness().advanceFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(storedStep(), 2);
}

// Condition 6 on row 2 puts the lock before it: the tap on row 1 opens the passcode screen, and
// the stored step stays 1 for as long as the lock is open.
TEST_F(Sequencer, PasscodeConditionOpensTheLockAfterTheFadeAndOnlyTheLockMovesOn) {
    writeScript("1", {{.action = 5}, {.action = 5, .condition = 6}, {.action = 5}});
    startStory("1", 1);
    tapStory();
    advance(0.6);
    EXPECT_EQ(storedStep(), 1);
    // Searches through the harness, since screenOfType sees only the root's direct children.
    EXPECT_NE(harness().findType("Layer_EnterPassCode"), nullptr);
    // A tap at the usual story spot, with time for a passage afterwards, must not get past the
    // lock.
    tapStory();
    advance(1.0);
    EXPECT_EQ(storedStep(), 1);
}

// Terms are compared whole: one that only stands inside a longer stored term still unlocks. The
// stored count becomes the number of terms in the list, whatever it read before.
TEST_F(Sequencer, DictionaryTermUnlocksOnceAsAWholeTerm) {
    struct Case {
        std::vector<std::string> stored;
        std::string term;
        bool unlocks;
        // The count expected after the start. It is 0 where nothing unlocks, because the loop sets
        // it to 0 beforehand and the player must leave it alone.
        int count;
    };
    const Case cases[] = {
        {{}, "時計塔", true, 1},
        {{"時計塔"}, "時計塔", false, 0},
        {{"時計塔", "鐘"}, "時計塔", false, 0},
        {{"旧校舎の時計塔"}, "時計塔", true, 2},
        {{"真犯人"}, "犯人", true, 2},
        {{"時計塔"}, "鐘", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term + " after " + std::to_string(c.stored.size()));
        // All cases share one store, so the terms of the previous case must be cleared first.
        game().resetGameStory();
        for (const std::string& term : c.stored) game().addDictionaryToList(term);
        // Set to 0 after the terms are added, so the stored count disagrees with the list. With
        // one stored term, adding one to the count would give 1; the expected 2 proves that the
        // list itself is counted.
        game().setNumberDictionaryActivated(0);
        const std::string before = game().getListDictionary();
        engine::AudioPlayer::instance().clearRecord();
        writeScript("1", {{.action = 5, .dictionary = c.term}});
        Layer_GamePlay* play = startStory("1", 1);
        EXPECT_EQ(game().getNumberDictionaryActivated(), c.count);
        // A new term goes to the front, followed by an underscore: 鐘 gives "鐘_" and then the old
        // list. A term already known leaves the list exactly as it was.
        EXPECT_EQ(game().getListDictionary(), c.unlocks ? c.term + "_" + before : before);
        EXPECT_EQ(play->dictionaryButton->isVisible(), c.unlocks);
        // The sound is played, or reported as missing when the pack has no such file.
        const auto& sound = engine::AudioPlayer::instance().record();
        // Both lists are added up, so the result is the same with or without the sound file: one
        // entry for an unlock, none otherwise.
        EXPECT_EQ(sound.effects.size() + sound.unplayable.size(), c.unlocks ? 1u : 0u);
        play->removeFromParent();
    }
}

}  // namespace
}  // namespace story_test
