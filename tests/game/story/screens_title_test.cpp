// The title screen: its layout on the demo pack's pictures, the continue button only after a
// started story, start and continue, the message boxes, taps during a screen change, and touches
// where two round buttons' rectangles overlap.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/stage.h"
#include "engine/harness/node_query.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/sprite_frame.h"
#include "engine/harness/tree_dump.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/text_menu.h"
#include "game/app/DesktopKeys.h"
#include "game/screens/Layer_Popup.h"
#include "game/screens/Layer_Top.h"
#include "game/state/GameController.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// Opens the title on the root scene and finds its entries by what they show, a picture name or a
// text, so the tests do not depend on the order of the children. Each test sets the stored game
// state first and opens the title afterwards, because the choice of start and continue buttons
// follows from that state. Taps then go through the real nodes, and the results are read from the
// game state, the root scene's screens and the recorded message boxes.
class TitleScreen : public ScreensTest {
  protected:
    // A null title is reported with EXPECT, since gtest's ASSERT macros can't be used in a
    // function that returns a value. The frame after addChild lets the attached screen run once
    // before a test measures or taps it.
    Layer_Top* openTitle() {
        auto* top = Layer_Top::create();
        EXPECT_NE(top, nullptr);
        if (top) root()->addChild(top, Layer_Top::kZInRootScene);
        harness().advanceFrames(1);
        return top;
    }
    // The picture name must match exactly, so asking for "btn_top_start.png" does not find the
    // small "btn_top_start_s.png". Hidden buttons are found too: a result that is not null says
    // that the button exists, not that the player can see it.
    static engine::Node* button(engine::Node* screen, const std::string& frame) {
        for (engine::Node* node : engine::findAllOfType(screen, "ImageButton")) {
            if (static_cast<engine::ImageButton*>(node)->normalImage() == frame) return node;
        }
        return nullptr;
    }
    static engine::Node* textEntry(engine::Node* screen, const std::string& text) {
        for (engine::Node* node : engine::findAllOfType(screen, "TextMenuItem")) {
            if (node->describe() == text) return node;
        }
        return nullptr;
    }
};

// The demo pack's phone screen is 690 x 1226 at (30, 54); the banner is 100 units high at
// density 2, so the text row stands on y = 54 + 100 + 30 = 184.
TEST_F(TitleScreen, LaysOutTheFreshInstallTitleByTheFormulas) {
    Layer_Top* top = openTitle();
    // The numbers below are worked out from this origin: the phone screen's centre line is x = 30
    // + 690 / 2 = 375.
    ASSERT_EQ(top->screenOrigin.x, 30);
    ASSERT_EQ(top->screenOrigin.y, 54);
    EXPECT_TRUE(top->phoneScreenSprite->isVisible());
    EXPECT_EQ(top->phoneScreenSprite->describe(), "bg_top.png");

    engine::Node* dictionary = textEntry(top, "用語辞典");
    engine::Node* setting = textEntry(top, "設定");
    ASSERT_TRUE(dictionary && setting);
    // Positions are centres, so half a width is added or taken away to get an edge. The
    // dictionary's width w also places the setting entry: their facing edges stand at 375 - w / 2
    // - 50 and 375 + w / 2 + 100, which leaves w + 150 between them.
    const float w = dictionary->contentSize().width, h = dictionary->contentSize().height;
    EXPECT_FLOAT_EQ(dictionary->position().x + w / 2, 375 - w / 2 - 50);
    EXPECT_FLOAT_EQ(setting->position().x - setting->contentSize().width / 2, 375 + w / 2 + 100);
    EXPECT_FLOAT_EQ(dictionary->position().y, 184 + h / 2);
    EXPECT_FLOAT_EQ(setting->position().y, 184 + h / 2);

    const float rowTop = 184 + h;
    engine::Node* profile = button(top, "btn_top_profiel.png");   // 170 x 170
    engine::Node* archive = button(top, "btn_top_archives.png");  // 150 x 150
    engine::Node* resume = button(top, "btn_top_continue.png");   // 190 x 190
    engine::Node* start = button(top, "btn_top_start.png");       // 190 x 190
    ASSERT_TRUE(profile && archive && resume && start);
    // The sizes are checked first because their halves, 85, 75 and 95, are written as plain
    // numbers in the formulas that follow.
    ASSERT_EQ(profile->contentSize().width, 170);
    ASSERT_EQ(archive->contentSize().width, 150);
    ASSERT_EQ(resume->contentSize().width, 190);
    EXPECT_FLOAT_EQ(profile->position().x, 405);
    // The profile button's lower edge stands 20 above the text row, and half its height, 85, leads
    // up to its centre.
    EXPECT_FLOAT_EQ(profile->position().y, rowTop + 20 + 85);
    // The profile's left edge is 405 - 85 = 320, and the archive's centre lies 50 further left, at
    // 270. With a half width of 75 its right edge is 345, so the two rectangles share a strip 25
    // wide.
    EXPECT_FLOAT_EQ(archive->position().x, 405 - 85 - 50);
    EXPECT_FLOAT_EQ(archive->position().y, profile->position().y + 85 + 10);
    // On a fresh install the continue button is in the tree but hidden, so the check is on its
    // visibility and not on a null result.
    EXPECT_FALSE(resume->isVisible());
    EXPECT_TRUE(start->isVisible());
    // The start button's left edge reaches 20 into the profile's rectangle: 490 - 20 = 470, and
    // the centre is 470 + 95 = 565.
    EXPECT_FLOAT_EQ(start->position().x, 405 + 85 + 95 - 20);
    EXPECT_FLOAT_EQ(start->position().y, profile->position().y + 50);
    EXPECT_EQ(button(top, "btn_top_start_s.png"), nullptr);

    // The same in the tree dump: the start button stands where the continue button would.
    const std::string startLine =
        "pos=(565," + engine::formatNumber(profile->position().y + 50) + ") size=(190,190)";
    const std::string dump = harness().dumpTree();
    const size_t at = dump.find("\"btn_top_start.png\"");
    ASSERT_NE(at, std::string::npos) << dump;
    // When the entry is on the dump's first line, rfind gives npos, and adding 1 wraps it to 0,
    // the start of the dump. Only the part of the line before the picture name is searched for the
    // position and size.
    const size_t lineStart = dump.rfind('\n', at) + 1;
    EXPECT_NE(dump.substr(lineStart, at - lineStart).find(startLine), std::string::npos)
        << dump.substr(lineStart, at - lineStart);
}

TEST_F(TitleScreen, EveryEntryRunsTheEntrancePulse) {
    Layer_Top* top = openTitle();
    engine::Node* profile = button(top, "btn_top_profiel.png");
    engine::Node* dictionary = textEntry(top, "用語辞典");
    // The pulse is sampled near its peak, hence the tolerance of 0.02. A quarter of a second later
    // the scale must be back at exactly 1.
    harness().advanceSeconds(0.8);
    EXPECT_NEAR(profile->scale(), 1.1f, 0.02f);
    EXPECT_NEAR(dictionary->scale(), 1.1f, 0.02f);
    harness().advanceSeconds(0.25);
    EXPECT_FLOAT_EQ(profile->scale(), 1.0f);
}

TEST_F(TitleScreen, AfterTheFirstStartTheContinueButtonStaysAcrossRestarts) {
    game().setShowContinueGame(true);
    // The store is restarted before the title is created, so the layout has to follow from a flag
    // that outlived the restart.
    restartStore();
    Layer_Top* top = openTitle();
    engine::Node* profile = button(top, "btn_top_profiel.png");
    engine::Node* resume = button(top, "btn_top_continue.png");
    // With a story under way the small start button moves to the far left. Its centre is 195 - 75
    // + 20 = 140, so its right edge, 215, reaches 20 into the archive's rectangle, while the
    // continue button takes the place at x = 565.
    engine::Node* start = button(top, "btn_top_start_s.png");  // 150 x 150
    ASSERT_TRUE(profile && resume && start);
    EXPECT_EQ(button(top, "btn_top_start.png"), nullptr);
    EXPECT_TRUE(resume->isVisible());
    EXPECT_FLOAT_EQ(resume->position().x, 565);
    EXPECT_FLOAT_EQ(resume->position().y, profile->position().y + 50);
    // The archive button's left edge is 270 - 75 = 195.
    EXPECT_FLOAT_EQ(start->position().x, 195 - 75 + 20);
    EXPECT_FLOAT_EQ(start->position().y, profile->position().y + 10);
}

TEST_F(TitleScreen, StartResetsTheStoryAndHandsOverAtFullBlack) {
    // Every value that a new story must reset gets a value other than its default, so a reset that
    // is left out shows up. The user name is set as well, because it has to survive. The continue
    // flag is left alone, so the large start button is on screen and no question comes up.
    game().setCurrentGameScene("5");
    game().setCurrentGameStepInScene(7, "5");
    game().setNumberDictionaryActivated(3);
    game().setUserName("ミナ");
    Layer_Top* top = openTitle();
    tapNode(button(top, "btn_top_start.png"));
    // These checks come straight after the tap: the story is reset when the button is pressed, not
    // when the new screen appears.
    EXPECT_EQ(game().getCurrentGameScene(), "0");
    EXPECT_EQ(game().getCurrentGameStepInScene("5"), 0);
    EXPECT_EQ(game().getNumberDictionaryActivated(), 0);
    EXPECT_EQ(game().getUserName(), "ミナ");
    EXPECT_TRUE(game().isShowContinueGame());
    EXPECT_EQ(changeCovers(), 1);
    // By 0.55 s the title must be gone and the story player must stand in its place.
    harness().advanceSeconds(0.55);
    EXPECT_EQ(screenOfType("Layer_Top"), nullptr);
    ASSERT_NE(screenOfType("Layer_GamePlay"), nullptr);
    EXPECT_EQ(screenOfType("Layer_GamePlay")->zOrder(), 3);
}

TEST_F(TitleScreen, ContinueKeepsTheStoredStory) {
    game().setShowContinueGame(true);
    game().setCurrentGameScene("5");
    game().setCurrentGameStepInScene(7, "5");
    Layer_Top* top = openTitle();
    tapNode(button(top, "btn_top_continue.png"));
    harness().advanceSeconds(0.55);
    EXPECT_EQ(screenOfType("Layer_Top"), nullptr);
    ASSERT_NE(screenOfType("Layer_GamePlay"), nullptr);
    EXPECT_EQ(screenOfType("Layer_GamePlay")->zOrder(), 3);
    EXPECT_EQ(game().getCurrentGameScene(), "5");
    EXPECT_EQ(game().getCurrentGameStepInScene("5"), 7);
    EXPECT_TRUE(device().messageBoxes.empty());
}

// A tap on start 0.1 s into a continue's change would erase the story being continued.
TEST_F(TitleScreen, StartDuringAContinueChangeErasesNothing) {
    game().setShowContinueGame(true);
    game().setCurrentGameScene("5");
    game().setCurrentGameStepInScene(7, "5");
    Layer_Top* top = openTitle();
    // The button is looked up before the change begins, so the second tap needs no search in a
    // screen that is on its way out.
    engine::Node* start = button(top, "btn_top_start_s.png");
    tapNode(button(top, "btn_top_continue.png"));
    harness().advanceSeconds(0.1);
    tapNode(start);
    EXPECT_EQ(game().getCurrentGameScene(), "5");
    EXPECT_EQ(game().getCurrentGameStepInScene("5"), 7);
    // A single cover shows that the second tap did not begin another change on top of the first.
    EXPECT_EQ(changeCovers(), 1);
}

// Over a saved story はじめから asks first, and only はい erases it; いいえ, the close button,
// Enter and Esc (both pressing いいえ) leave the story and the title as they were.
TEST_F(TitleScreen, StartOverASavedStoryAsksAndErasesOnlyOnYes) {
    enum class Answer { Yes, No, Close, EnterKey, EscKey };
    struct Case {
        const char* what;
        Answer answer;
    };
    for (const Case& c : {Case{"はい", Answer::Yes}, Case{"いいえ", Answer::No},
                          Case{"close", Answer::Close}, Case{"Enter", Answer::EnterKey},
                          Case{"Esc", Answer::EscKey}}) {
        SCOPED_TRACE(c.what);
        // The children are copied into a vector first, since removeFromParent changes the list
        // that the loop would otherwise be walking.
        for (engine::Node* child : std::vector<engine::Node*>(root()->children()))
            child->removeFromParent();
        game().setShowContinueGame(true);
        game().setCurrentGameScene("5");
        game().setCurrentGameStepInScene(7, "5");
        Layer_Top* top = openTitle();
        tapNode(button(top, "btn_top_start_s.png"));
        EXPECT_EQ(game().getCurrentGameStepInScene("5"), 7) << "erased before the answer";
        EXPECT_EQ(changeCovers(), 0);
        auto* question = dynamic_cast<Layer_Popup*>(engine::findFirstOfType(top, "Layer_Popup"));
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->titleLabel()->text(), "確認");
        EXPECT_EQ(question->messageLabel()->text(),
                  "はじめからプレイしますか？これまでの進行状況は消えます。");
        ASSERT_TRUE(question->firstButton() && question->secondButton());
        EXPECT_EQ(question->firstButton()->titleText(), "はい");
        EXPECT_EQ(question->secondButton()->titleText(), "いいえ");
        harness().advanceSeconds(1.0);  // opened and its buttons' pulse done
        // This tap aims at the start button under the open question. If it got through, a second
        // popup would be found below.
        tapNode(button(top, "btn_top_start_s.png"));  // the question swallows the title's taps
        EXPECT_EQ(engine::findAllOfType(top, "Layer_Popup").size(), 1u);

        switch (c.answer) {
            case Answer::Yes: tapNode(question->firstButton()); break;
            case Answer::No: tapNode(question->secondButton()); break;
            case Answer::Close: tapNode(question->closeButton()); break;
            case Answer::EnterKey:
                // A command that reports false ends the test here, so a key that did nothing can't
                // pass for an answer of いいえ.
                ASSERT_TRUE(desktop_keys::run(desktop_keys::Command::Confirm));
                harness().advanceFrames(2);
                break;
            case Answer::EscKey:
                ASSERT_TRUE(desktop_keys::run(desktop_keys::Command::Cancel));
                harness().advanceFrames(2);
                break;
        }
        EXPECT_EQ(engine::findFirstOfType(top, "Layer_Popup"), nullptr);
        const bool yes = c.answer == Answer::Yes;
        EXPECT_EQ(game().getCurrentGameStepInScene("5"), yes ? 0 : 7);
        EXPECT_EQ(game().getCurrentGameScene(), yes ? "0" : "5");
        EXPECT_EQ(changeCovers(), yes ? 1 : 0);
        // The wait is the same for the answers that keep the story, so a screen change that starts
        // late would be caught as well.
        harness().advanceSeconds(0.55);
        EXPECT_EQ(screenOfType("Layer_GamePlay") != nullptr, yes);
        EXPECT_EQ(screenOfType("Layer_Top") != nullptr, !yes);
    }
}

TEST_F(TitleScreen, MessageBoxesForAnEmptySceneAndAnEmptyDictionary) {
    game().setShowContinueGame(true);
    // The continue flag is on but the scene name is empty, so the button can be tapped although
    // there is no story to go on with.
    game().setCurrentGameScene("");
    Layer_Top* top = openTitle();
    tapNode(button(top, "btn_top_continue.png"));
    tapNode(textEntry(top, "用語辞典"));
    // The count is an ASSERT because the lines below index both boxes; continue's box comes first,
    // the dictionary's second.
    ASSERT_EQ(device().messageBoxes.size(), 2u);
    EXPECT_EQ(device().messageBoxes[0].message, "There is not any actived story");
    EXPECT_EQ(device().messageBoxes[0].title, "");
    EXPECT_EQ(device().messageBoxes[1].message, "ストーリーを読み進めると追加されます。");
    EXPECT_EQ(device().messageBoxes[1].title, "");
    EXPECT_EQ(changeCovers(), 0);
    EXPECT_EQ(screenOfType("Layer_Top"), top);

    // One activated entry is enough: the same tap adds no third box.
    game().setNumberDictionaryActivated(1);
    tapNode(textEntry(top, "用語辞典"));
    EXPECT_EQ(device().messageBoxes.size(), 2u);
}

// The round buttons' rectangles overlap; where the front one's picture is clear and the one
// behind is drawn, a touch presses the one behind only. The pictures themselves (decoded here for
// the test) say where each is drawn.
TEST_F(TitleScreen, WhereTwoRoundButtonsOverlapOnlyTheOneDrawnThereIsPressed) {
    for (const bool canContinue : {false, true}) {
        SCOPED_TRACE(canContinue ? "the continue layout" : "the fresh install layout");
        game().setShowContinueGame(canContinue);
        Layer_Top* top = openTitle();
        // While a pulse runs, a button's scale differs from 1 and its rectangle with it, so the
        // points are picked only once the buttons are at rest.
        harness().advanceSeconds(1.2);  // the entrance pulses are over
        std::vector<engine::ImageButton*> round;  // in drawing order, back to front
        for (engine::Node* node : engine::findAllOfType(top, "ImageButton"))
            if (node->isVisible()) round.push_back(static_cast<engine::ImageButton*>(node));
        ASSERT_GE(round.size(), 3u);

        std::map<engine::ImageButton*, engine::Image> pictures;
        for (engine::ImageButton* b : round)
            pictures[b] = engine::FrameCache::instance().find(b->normalImage())->extractUpright();
        // Tells whether a button's picture is drawn at a stage point, counting a pixel as drawn
        // when its low byte, the alpha, is at least 128. Picture rows run from the top and node
        // coordinates from the bottom, so y is flipped: in a button 170 high, local y 169.5 gives
        // row 0.
        auto drawnAt = [&](engine::ImageButton* b, engine::Vec2 at) {
            const engine::Vec2 local = b->toLocal(at);
            const int x = static_cast<int>(std::floor(local.x));
            const int y = static_cast<int>(std::floor(b->contentSize().height - local.y));
            return (pictures[b].pixel(x, y) & 0xFF) >= 128;
        };

        int overlapsTried = 0;
        for (size_t back = 0; back < round.size(); ++back) {
            for (size_t front = back + 1; front < round.size(); ++front) {
                engine::ImageButton* behind = round[back];
                engine::ImageButton* above = round[front];
                // A point inside both rectangles, clear in the front picture, drawn behind.
                std::optional<engine::Vec2> point;
                const engine::Rect a = behind->boundingBox(), b = above->boundingBox();
                // The scan goes through the front button's rectangle in steps of one unit, and the
                // test on point in both loops stops it at the first hit.
                for (float y = b.origin.y; y < b.origin.y + b.size.height && !point; y += 1)
                    for (float x = b.origin.x; x < b.origin.x + b.size.width && !point; x += 1) {
                        // Adding 0.5 aims at the middle of a pixel, which keeps floor away from
                        // the border between two pixels.
                        const engine::Vec2 at{x + 0.5f, y + 0.5f};
                        if (a.contains(at) && drawnAt(behind, at) && !drawnAt(above, at))
                            point = at;
                    }
                // Pairs without such a point are passed over, so the count is checked after the
                // loops: a layout without overlaps must not pass by trying nothing.
                if (!point) continue;
                ++overlapsTried;
                SCOPED_TRACE(behind->normalImage() + " under " + above->normalImage());
                auto& touches = engine::Stage::instance().touches();
                // The touch goes down at the exact point and is held there, because isPressed has
                // to be read before a release. It is then cancelled, so no button's action runs
                // and the next pair starts with nothing pressed.
                touches.touchDown(1, *point);
                EXPECT_TRUE(behind->isPressed()) << "the button drawn there";
                EXPECT_FALSE(above->isPressed()) << "the neighbour whose corner covers it";
                touches.touchCancel(1);
            }
        }
        EXPECT_GE(overlapsTried, 1) << "the layout has overlapping round buttons";
        // The title is taken down before the next layout is built, so its buttons can't receive
        // the touches meant for the new one.
        top->removeFromParent();
        harness().advanceFrames(1);
    }
}

}  // namespace
}  // namespace screens_test
