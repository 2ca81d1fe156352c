// The pause menu and the quit confirmation: their layout on the demo pack's popup pictures, each
// button's handler, the story going on underneath while a dialog is open, swallowed taps, and
// quitting to the title (mid-reveal, and with two quick taps on "はい").
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/screens/Layer_Top.h"
#include "pause_fixture.h"

namespace story_test {
namespace {

using PauseMenu = PauseTest;

// Checks the two dialogs a player meets when pausing a story: the pause menu, and the quit
// confirmation that takes its place. The layout test feeds rows of expected offsets to
// expectPlaced, while the other tests start a short scripted story, open a dialog through the
// fixture and press its buttons. Results are read from the story's children, the stored step, the
// device and audio records and the screens on the root scene. Some tests tap for real and others
// call a handler directly, mostly where the time a helper spends would spoil the moment being
// tested.
struct Placed {
    const char* what;
    engine::Node* node;
    engine::Vec2 offset;  // from the plate's centre, or from the plate's lower left for the title
    int zOrder;
};

// Measures each node in its own parent's coordinates. A child of the plate is compared with the
// offset alone, counted from the plate's lower left; a node beside the plate has the plate's
// centre added. Moving a node into or out of the plate therefore changes what its row must say.
void expectPlaced(const std::vector<Placed>& table, engine::Node* plate) {
    for (const Placed& row : table) {
        SCOPED_TRACE(row.what);
        // A missing node ends this helper only; the rows after it are not checked, and the calling
        // test goes on.
        ASSERT_NE(row.node, nullptr);
        const engine::Vec2 base = row.node->parent() == plate ? engine::Vec2{} : plate->position();
        EXPECT_FLOAT_EQ(row.node->position().x, base.x + row.offset.x);
        EXPECT_FLOAT_EQ(row.node->position().y, base.y + row.offset.y);
        EXPECT_EQ(row.node->zOrder(), row.zOrder);
    }
}

// Takes the first label directly on the plate. The confirmation's message is not mistaken for it,
// because it is placed beside the plate and not on it.
engine::Label* titleOf(engine::Node* plate) {
    for (engine::Node* child : plate->children()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    }
    return nullptr;
}

// Both the order 1 and the type must match, so another colour layer at a different depth is not
// taken for the dim.
engine::ColorLayer* dimOf(engine::Node* dialog) {
    for (engine::Node* child : dialog->children()) {
        if (child->zOrder() == 1) {
            if (auto* dim = dynamic_cast<engine::ColorLayer*>(child)) return dim;
        }
    }
    return nullptr;
}

// The demo pack's pictures: plate 600x640, close button 72x72, small buttons 176x128.
TEST_F(PauseMenu, BothDialogsStandOnTheCentredPlateAsLaidOut) {
    Layer_GamePlay* play = startTalkScene();
    Layer_PauseGame* menu = openPauseMenu(play);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->zOrder(), Layer_GamePlay::kZOverlay);
    engine::Node* plate = menu->plate();
    EXPECT_FLOAT_EQ(plate->position().x, menu->screenOrigin.x + menu->screenSize.width / 2);
    EXPECT_FLOAT_EQ(plate->position().y, menu->screenOrigin.y + menu->screenSize.height / 2);
    // The offsets below are worked out from this picture size, so a different plate stops the test
    // here instead of failing row by row.
    ASSERT_EQ(plate->contentSize().width, 600);
    ASSERT_EQ(plate->contentSize().height, 640);
    engine::Label* title = titleOf(plate);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "一時停止");
    // The title's upper edge is 50 under the plate's top; half its height is taken off because its
    // position is its centre.
    const float titleY = 640 - title->contentSize().height / 2 - 50;
    // The numbers follow from the picture sizes. Close: 300 - 36 = 264 and 320 + 36 = 356, so its
    // right edge meets the plate's and it sits on the plate's top edge. The small buttons: 176
    // wide plus a gap of 20 gives 196, and -64 puts their upper edges on the plate's centre line.
    expectPlaced({{"title", title, {300, titleY}, 0},
                  {"close", menu->closeButton(), {264, 356}, 5},
                  {"settings", menu->settingButton(), {0, -64}, 5},
                  {"quit", menu->quitButton(), {-196, -64}, 5},
                  {"dictionary", menu->dictionaryButton(), {196, -64}, 5}},
                 plate);
    EXPECT_EQ(plate->zOrder(), 3);
    EXPECT_EQ(menu->settingButton()->titleText(), "設定");
    EXPECT_EQ(menu->quitButton()->titleText(), "中断");
    EXPECT_EQ(menu->dictionaryButton()->titleText(), "用語\n辞典");
    EXPECT_EQ(menu->quitButton()->normalImage(), "btn_gray_small.png");
    EXPECT_EQ(menu->dictionaryButton()->normalImage(), "btn_yellow_small.png");
    EXPECT_FALSE(menu->phoneScreenSprite->isVisible());

    // The menu leaves the story with this tap, so plate and title are fetched again from the
    // confirmation before they are used.
    tapNode(menu->quitButton());
    Layer_StopGamePlay* confirm = childOfType<Layer_StopGamePlay>(play);
    ASSERT_NE(confirm, nullptr);
    plate = confirm->plate();
    title = titleOf(plate);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "中断");
    engine::Label* message = confirm->message();
    EXPECT_EQ(message->text(), "中断すると、最初から\nプレイすることになります。");
    // Yes and no are 88 + 10 = 98 either side of the centre, again a gap of 20, with upper edges
    // 40 under the centre line. The message's lower edge rests on that line.
    expectPlaced({{"title", title, {300, 640 - title->contentSize().height / 2 - 50}, 0},
                  {"close", confirm->closeButton(), {264, 356}, 5},
                  {"message", message, {0, message->contentSize().height / 2}, 4},
                  {"yes", confirm->yesButton(), {98, -104}, 5},
                  {"no", confirm->noButton(), {-98, -104}, 5}},
                 plate);
    EXPECT_EQ(confirm->yesButton()->titleText(), "はい");
    EXPECT_EQ(confirm->noButton()->titleText(), "いいえ");
    EXPECT_EQ(confirm->yesButton()->normalImage(), "btn_yellow_small.png");
    EXPECT_EQ(confirm->noButton()->normalImage(), "btn_blue_small.png");
}

TEST_F(PauseMenu, TheDimFadesFromClearToHalfBlackAndTheButtonsPulseOnce) {
    Layer_GamePlay* play = startTalkScene();
    // Made directly, because openPauseMenu lets a whole second pass and the fade would be over
    // before it could be seen.
    auto* menu = Layer_PauseGame::create();
    play->addChild(menu, 10);
    engine::ColorLayer* dim = dimOf(menu);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->opacity(), 0);
    advance(0.15);
    EXPECT_GT(dim->opacity(), 0);
    EXPECT_LT(dim->opacity(), 128);
    advance(0.3);
    // 0.45 s after the start the dim has stopped at 128 of 255, about half, and does not go on to
    // full black.
    EXPECT_EQ(dim->opacity(), 128);
    advance(0.3);  // 0.75 s: the pulse is growing
    EXPECT_GT(menu->settingButton()->scaleX(), 1.0f);
    // At 1.75 s both buttons must be back at their plain size, so the pulse has ended and does not
    // repeat.
    advance(1.0);
    EXPECT_FLOAT_EQ(menu->settingButton()->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(menu->closeButton()->scaleX(), 1.0f);
}

TEST_F(PauseMenu, TheStorysPauseButtonOpensTheMenuOnlyWithoutAVeilOrApp) {
    Layer_GamePlay* play = startTalkScene();
    Layer_PauseGame* menu = openPauseMenu(play);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), play);
    // The first menu has to go, or the search in the loop would find it and not a newly opened
    // one.
    menu->onClickCloseMenu(nullptr);

    for (int tag : {Layer_GamePlay::kTagMask, Layer_GamePlay::kTagAppLayer}) {
        SCOPED_TRACE(tag);
        // An empty node is enough: what keeps the menu shut is a child with the tag, whatever its
        // type.
        engine::Node* cover = engine::Node::create();
        play->addChild(cover, 7, tag);
        play->onClickPauseMenu(nullptr);
        EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
        // Taken away so that the second tag is tried alone.
        cover->removeFromParent();
    }
}

TEST_F(PauseMenu, TheVeilsPauseButtonOpensTheMenuOnTheStory) {
    writeScript("3", {{.action = 4, .text = "ヴェールの文"}, {.action = 8, .text = "次"}});
    Layer_GamePlay* play = startStory("3", 1);
    auto* veil = dynamic_cast<Layer_Mask*>(play->findChild(Layer_GamePlay::kTagMask));
    ASSERT_NE(veil, nullptr);
    advance(1.0);
    // The veil carries a pause button of its own under the same tag as the story's, so it must be
    // looked up on the veil. The menu it opens still becomes a child of the story.
    tapNode(veil->findChild(Layer_GamePlay::kTagPauseButton));
    Layer_PauseGame* menu = childOfType<Layer_PauseGame>(play);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->zOrder(), Layer_GamePlay::kZOverlay);
    EXPECT_EQ(storedStep(), 1);
}

TEST_F(PauseMenu, CloseReturnsToTheStoryWhichTakesTapsAgain) {
    Layer_GamePlay* play = startTalkScene();
    Layer_PauseGame* menu = openPauseMenu(play);
    ASSERT_NE(menu, nullptr);
    tapNode(menu->closeButton());
    EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
    EXPECT_EQ(storedStep(), 1);
    // The text is already fully shown, so one tap that reaches the story moves it from step 1 to
    // step 2. That makes the step a good sign of whether taps get through.
    tapStory();
    EXPECT_EQ(storedStep(), 2);
}

TEST_F(PauseMenu, TapsOutsideThePlateReachNothingWhileADialogIsOpen) {
    Layer_GamePlay* play = startTalkScene();
    ASSERT_NE(openPauseMenu(play), nullptr);
    // With the text fully shown, a tap that got past the dialog would store step 2.
    tapStory();
    EXPECT_EQ(storedStep(), 1);
    // The story's own buttons lie under the dim: its pause button opens no second menu.
    tapNode(play->findChild(Layer_GamePlay::kTagPauseButton));
    EXPECT_EQ(countOfType<Layer_PauseGame>(play), 1);

    tapNode(childOfType<Layer_PauseGame>(play)->quitButton());
    Layer_StopGamePlay* confirm = childOfType<Layer_StopGamePlay>(play);
    ASSERT_NE(confirm, nullptr);
    tapStory();
    tapNode(play->findChild(Layer_GamePlay::kTagPauseButton));
    EXPECT_EQ(storedStep(), 1);
    EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
    // Compares the pointer and not just the type, so a confirmation that was closed and opened
    // anew would fail.
    EXPECT_EQ(childOfType<Layer_StopGamePlay>(play), confirm);
}

TEST_F(PauseMenu, TheStoryKeepsRunningUnderTheMenu) {
    // A text still appearing goes on appearing, and a timed pause still moves the story on.
    game().setTextSpeed(0.05f);
    writeScript("3", {{.action = 8, .text = "ゆっくり現れる長めの台詞です"},
                      {.action = 8, .condition = 2, .text = "時間で進む"},
                      {.action = 8, .text = "三つ目"}});
    Layer_GamePlay* play = startStory("3", 1);
    ASSERT_TRUE(Utils::getInstance().isRunningActionText());
    // The handler is called directly because openPauseMenu would use up a second of the text's
    // appearance.
    play->onClickPauseMenu(nullptr);
    ASSERT_NE(childOfType<Layer_PauseGame>(play), nullptr);
    advance(0.3);
    EXPECT_TRUE(Utils::getInstance().isRunningActionText());
    advance(1.0);
    EXPECT_FALSE(Utils::getInstance().isRunningActionText());
    EXPECT_EQ(storedStep(), 1);
    // No tap is made here: the move to step 2 comes from the story's own timer, with the menu
    // still open above it.
    advance(2.0);
    EXPECT_EQ(storedStep(), 2);
    EXPECT_NE(childOfType<Layer_PauseGame>(play), nullptr);
}

TEST_F(PauseMenu, TheQuitButtonPutsTheConfirmationInTheMenusPlace) {
    Layer_GamePlay* play = startTalkScene();
    Layer_PauseGame* menu = openPauseMenu(play);
    ASSERT_NE(menu, nullptr);
    // Cleared after the menu is open, so that only sounds from the quit button's tap can be in the
    // record.
    engine::AudioPlayer::instance().clearRecord();
    tapNode(menu->quitButton());
    // Checked without advancing time: the menu is gone and the confirmation is there as soon as
    // the tap is done.
    EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
    Layer_StopGamePlay* confirm = childOfType<Layer_StopGamePlay>(play);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->zOrder(), Layer_GamePlay::kZOverlay);
    EXPECT_TRUE(engine::AudioPlayer::instance().record().effects.empty());
}

TEST_F(PauseMenu, TheDictionaryButtonWithNoTermReadShowsTheMessageAndKeepsTheMenu) {
    Layer_GamePlay* play = startTalkScene();
    game().setNumberDictionaryActivated(0);
    Layer_PauseGame* menu = openPauseMenu(play);
    ASSERT_NE(menu, nullptr);
    tapNode(menu->dictionaryButton());
    // The record was cleared in SetUp, so exactly one box means that this tap made it.
    ASSERT_EQ(device().messageBoxes.size(), 1u);
    EXPECT_EQ(device().messageBoxes[0].message, "ストーリーを読み進めると追加されます。");
    EXPECT_EQ(device().messageBoxes[0].title, "");
    EXPECT_EQ(childOfType<Layer_PauseGame>(play), menu);
}

// The dictionary and settings screens are not part of the game yet: with a term read, and for
// the settings, the buttons show no message and nothing breaks.
TEST_F(PauseMenu, TheDictionaryWithATermReadAndTheSettingsShowNoMessage) {
    Layer_GamePlay* play = startTalkScene();
    game().setNumberDictionaryActivated(1);
    Layer_PauseGame* menu = openPauseMenu(play);
    ASSERT_NE(menu, nullptr);
    menu->onClickDictionaryMenu(nullptr);
    // The menu is looked up again and not reused, since the dictionary's handler might have taken
    // it away; the settings are tried only if it is still there.
    if (Layer_PauseGame* still = childOfType<Layer_PauseGame>(play))
        still->onClickSettingMenu(nullptr);
    advance(1.0);
    EXPECT_TRUE(device().messageBoxes.empty());
    EXPECT_EQ(childOfType<Layer_StopGamePlay>(play), nullptr);
    EXPECT_EQ(screensOfType("Layer_GamePlay"), 1);
}

TEST_F(PauseMenu, NoAndCloseOfTheConfirmationReturnToTheStoryWithoutTheMenu) {
    for (bool useNo : {true, false}) {
        SCOPED_TRACE(useNo ? "いいえ" : "close");
        // Each pass plays the scene from step 1 again, so that both ways out are tried from the
        // same state.
        Layer_GamePlay* play = startTalkScene();
        Layer_StopGamePlay* confirm = openConfirmation(play);
        ASSERT_NE(confirm, nullptr);
        tapNode(useNo ? confirm->noButton() : confirm->closeButton());
        EXPECT_EQ(childOfType<Layer_StopGamePlay>(play), nullptr);
        EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
        EXPECT_EQ(screensOfType("Layer_Top"), 0);
        tapStory();
        EXPECT_EQ(storedStep(), 2);
        // The first pass's story must go, or the second pass would have two stories on the root
        // scene.
        play->removeFromParent();
    }
}

TEST_F(PauseMenu, YesReturnsToTheTitleAtOnceWithTheStoredSceneAndStepKept) {
    Layer_GamePlay* play = startTalkScene();
    // Moves on to step 2 first, so that a kept step can be told from one set back to 1.
    tapStory();
    ASSERT_EQ(storedStep(), 2);
    Layer_StopGamePlay* confirm = openConfirmation(play);
    ASSERT_NE(confirm, nullptr);
    tapNode(confirm->yesButton());
    // Read before time is advanced: the change to the title happens within the tap, with no fade
    // to wait for.
    EXPECT_EQ(screensOfType("Layer_GamePlay"), 0);
    ASSERT_EQ(screensOfType("Layer_Top"), 1);
    EXPECT_EQ(screenOfType("Layer_Top")->zOrder(), Layer_Top::kZInRootScene);
    advance(1.0);
    restartStore();  // what was written, not what is cached
    EXPECT_EQ(game().getCurrentGameScene(), "3");
    EXPECT_EQ(storedStep(), 2);
}

TEST_F(PauseMenu, QuittingWhileTheTextAppearsLeavesNoRevealBehind) {
    game().setTextSpeed(0.1f);
    writeScript("3", {{.action = 8, .text = "とてもゆっくり現れる、長い長い台詞がここにある"},
                      {.action = 8, .text = "次"}});
    Layer_GamePlay* play = startStory("3", 1);
    ASSERT_TRUE(Utils::getInstance().isRunningActionText());
    // This takes two simulated seconds, one for each dialog, so the text has to be long and slow
    // enough to be still appearing afterwards; the ASSERT that follows makes sure of it.
    Layer_StopGamePlay* confirm = openConfirmation(play);
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(Utils::getInstance().isRunningActionText());
    tapNode(confirm->yesButton());
    // The flag lives in a shared object and not in the story, so quitting has to clear it or it
    // would stay set with no text to finish.
    EXPECT_FALSE(Utils::getInstance().isRunningActionText());
    advance(5.0);  // the letters' timers would have run here
    EXPECT_EQ(screensOfType("Layer_Top"), 1);
    EXPECT_EQ(storedStep(), 1);
}

// A chat step opens its app at the black midpoint of a screen change; quitting before that
// midpoint cancels the change, and nothing of the gone story runs afterwards.
TEST_F(PauseMenu, QuittingDuringAScreenChangeLeavesNothingOfTheStoryRunning) {
    writeScript("3", {{.action = 8, .text = "前の台詞"}, {.action = 1}, {.action = 8}});
    // Starts at step 2, the chat step, so the screen change begins at once without a tap.
    Layer_GamePlay* play = startStory("3", 2);
    advance(0.1);
    ASSERT_TRUE(play->isChangeRunningOrWaiting());
    // From here to the quit, handlers are called directly and no time is advanced. The fixture's
    // helpers would let seconds pass and carry the change over its midpoint.
    play->onClickPauseMenu(nullptr);
    Layer_PauseGame* menu = childOfType<Layer_PauseGame>(play);
    ASSERT_NE(menu, nullptr);
    menu->onClickStopGamePlayMenu(nullptr);
    Layer_StopGamePlay* confirm = childOfType<Layer_StopGamePlay>(play);
    ASSERT_NE(confirm, nullptr);
    confirm->onClickStopGamePlayMenu(nullptr);
    // Runs well past the time of the cancelled change, so that a timer left behind would show
    // itself.
    advance(3.0);
    EXPECT_EQ(screensOfType("Layer_Top"), 1);
    EXPECT_EQ(screensOfType("Layer_GamePlay"), 0);
    EXPECT_EQ(game().getCurrentGameScene(), "3");
}

TEST_F(PauseMenu, TwoQuickTapsOnYesHandOverOnce) {
    Layer_GamePlay* play = startTalkScene();
    Layer_StopGamePlay* confirm = openConfirmation(play);
    ASSERT_NE(confirm, nullptr);
    // Keeps the dialog alive after it is removed from the story, which makes the late call on it
    // below valid.
    engine::Retained<Layer_StopGamePlay> kept(confirm);
    const engine::Node* yes = confirm->yesButton();
    // Worked out once, before the first tap takes the button away; the second tap then lands on
    // the same spot, where the title now is.
    const engine::Vec2 at =
        yes->toWorld({yes->contentSize().width / 2, yes->contentSize().height / 2});
    harness().tap(at);
    harness().tap(at);
    confirm->onClickStopGamePlayMenu(nullptr);  // a late call on the removed dialog
    advance(2.0);
    // A second handover would leave two title screens, so the count must be exactly one.
    EXPECT_EQ(screensOfType("Layer_Top"), 1);
    EXPECT_EQ(screensOfType("Layer_GamePlay"), 0);
    EXPECT_EQ(storedStep(), 1);
}

TEST_F(PauseMenu, YesOverAnotherScreenRemovesOnlyTheDialog) {
    // A plain node and not a story player: here yes has no story to end, so it must neither remove
    // its parent nor bring up the title.
    engine::Node* other = engine::Node::create();
    root()->addChild(other, 4);
    auto* confirm = Layer_StopGamePlay::create();
    ASSERT_NE(confirm, nullptr);
    other->addChild(confirm, 10);
    confirm->onClickStopGamePlayMenu(nullptr);
    EXPECT_TRUE(other->children().empty());
    EXPECT_EQ(other->parent(), root());
    EXPECT_EQ(screensOfType("Layer_Top"), 0);
}

}  // namespace
}  // namespace story_test
