// The end-of-chapter screen: the offer after every kind of scene, the highest main chapter,
// the review prompt, the interstitial flag, the buttons, and quick taps during its change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/stage.h"
#include "engine/core/touch.h"
#include "engine/harness/node_query.h"
#include "engine/render/label.h"
#include "engine/services/audio_player.h"
#include "engine/widgets/image_button.h"
#include "game/base/SoundController.h"
#include "game/state/EntryInterstitial.h"
#include "game/screens/Layer_EndGameScene.h"
#include "game/screens/OfficialAccountLink.h"
#include "game/state/GameController.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// Checks what the end-of-chapter screen offers, how it lays the offers out and what a tap on them
// writes. openAfter stores the finished scene as the current one, creates the screen from that
// state and adds it to the fixture's root; the finders then look only at shown nodes, and taps go
// through the harness. Results are read back from the shared GameController, the fixture's review
// counter and the recorded device and audio calls. These carry over between the cases of one test,
// so the loops reset them or compare before and after, and clear old screens from the root.
class EndGameScreen : public ScreensTest {
  protected:
    // create() takes no argument, so the finished scene must be stored before the call. If it
    // returns null, the failure is recorded, nothing is added to the root and null comes back.
    Layer_EndGameScene* openAfter(const std::string& scene) {
        game().setCurrentGameScene(scene);
        auto* screen = Layer_EndGameScene::create();
        EXPECT_NE(screen, nullptr);
        if (screen) root()->addChild(screen, Layer_EndGameScene::kZInRootScene);
        harness().advanceFrames(1);
        return screen;
    }
    // The shown image buttons with their pictures, home button excluded.
    static std::vector<engine::ImageButton*> offers(engine::Node* screen) {
        // The closing card's link button is included as well. The order is that of the search, so
        // a caller that needs left to right has to sort by x.
        std::vector<engine::ImageButton*> shown;
        for (engine::Node* node : engine::findAllOfType(screen, "ImageButton")) {
            auto* b = static_cast<engine::ImageButton*>(node);
            if (b->isShown() && b->normalImage() != "btn_home.png") shown.push_back(b);
        }
        return shown;
    }
    // Searches through offers(), so a hidden button gives null even when its picture matches, and
    // the home button cannot be found this way.
    static engine::ImageButton* shownButton(engine::Node* screen, const std::string& frame) {
        for (auto* b : offers(screen)) {
            if (b->normalImage() == frame) return b;
        }
        return nullptr;
    }
    // The text must match in full, and a label that exists but is hidden counts as missing.
    static engine::Node* shownLabel(engine::Node* screen, const std::string& text) {
        for (engine::Node* node : engine::findAllOfType(screen, "Label")) {
            if (node->isShown() && static_cast<engine::Label*>(node)->text() == text) return node;
        }
        return nullptr;
    }
};

// One finished scene with what the screen must then show and store. For "4" that is two offers
// with the side story on the left, the main caption, no closing card, 5 as the highest main
// chapter and no review prompt.
struct OfferCase {
    std::string scene;
    std::vector<std::string> buttons;  // shown offer pictures, left to right
    std::string caption;               // shown caption under the next-story button, or ""
    bool closingCard;
    int highestMain;  // from a fresh 0
    bool review;
};

// highestMain is the number of the main chapter on offer and stays 0 in rows without one: "9"
// offers chapter 10 and gives 10, while "10" offers only a side story and gives 0. "2A" and "3B"
// lead on just as "2" and "3" do, but "4A" and the lower-case "yuri1" get the closing card.
std::vector<OfferCase> offerCases() {
    const char* main = "本編を進める";
    const char* yuri = "ゆりストーリー";
    return {
        {"0", {"btn_main_01.png"}, main, false, 1, false},
        {"1", {"btn_main_02.png"}, main, false, 2, false},
        {"2", {"btn_main_03.png"}, main, false, 3, false},
        {"2A", {"btn_main_03.png"}, main, false, 3, false},
        {"2B", {"btn_main_03.png"}, main, false, 3, false},
        {"3", {"btn_main_04.png"}, main, false, 4, true},
        {"3A", {"btn_main_04.png"}, main, false, 4, true},
        {"3B", {"btn_main_04.png"}, main, false, 4, true},
        {"4", {"btn_yuri_01.png", "btn_main_05.png"}, main, false, 5, false},
        {"5", {"btn_yuri_02.png", "btn_main_06.png"}, main, false, 6, false},
        {"8", {"btn_yuri_05.png", "btn_main_09.png"}, main, false, 9, true},
        {"9", {"btn_yuri_06.png", "btn_main_10.png"}, main, false, 10, false},
        {"10", {"btn_yuri_07.png"}, "", false, 0, true},
        {"YURI1", {"btn_yuri_02.png"}, yuri, false, 0, false},
        {"YURI6", {"btn_yuri_07.png"}, yuri, false, 0, false},
        {"RURI", {"btn_rurika_02.png"}, "るりストーリー", false, 0, false},
        {"YURI7", {}, "", true, 0, false},
        {"RURI2", {}, "", true, 0, false},
        {"SAYAKA", {}, "", true, 0, false},
        {"IORI", {}, "", true, 0, false},
        {"4A", {}, "", true, 0, false},
        {"yuri1", {}, "", true, 0, false},
    };
}

TEST_F(EndGameScreen, OffersPerFinishedScene) {
    for (const OfferCase& c : offerCases()) {
        SCOPED_TRACE("after scene " + c.scene);
        restartStore();
        // Reopening the store keeps its data, and the highest chapter never goes down. Without the
        // erase, the 10 stored by row "9" would still be there in row "10", which expects 0.
        engine::PersistentStore::instance().erase("key_max_scene_in_main_story");
        // The fixture's counter runs through the whole test, so each row compares the count before
        // and after.
        const int reviewsBefore = reviews();
        Layer_EndGameScene* screen = openAfter(c.scene);
        ASSERT_NE(screen, nullptr);

        std::vector<engine::ImageButton*> shown = offers(screen);
        std::vector<std::string> pictures;
        // The rows list pictures from left to right, and the vector comparison below depends on
        // order.
        std::sort(shown.begin(), shown.end(),
                  [](auto* a, auto* b) { return a->position().x < b->position().x; });
        for (auto* b : shown) {
            // The link button belongs to the closing card and has its own check below, so
            // closing-card rows can list no offers.
            if (b->normalImage() != "btn_blue.png") pictures.push_back(b->normalImage());
        }
        EXPECT_EQ(pictures, c.buttons);
        for (const char* caption : {"本編を進める", "ゆりストーリー", "るりストーリー"}) {
            // The captions are compared by content, so a row with a caption expects that one and
            // neither of the others, and a row with "" expects none of the three.
            EXPECT_EQ(shownLabel(screen, caption) != nullptr, c.caption == caption) << caption;
        }
        EXPECT_EQ(shownButton(screen, "btn_blue.png") != nullptr, c.closingCard);
        EXPECT_EQ(shownLabel(screen, Layer_EndGameScene::kNoticeText) != nullptr, c.closingCard);
        EXPECT_NE(shownLabel(screen, "To be continued..."), nullptr);
        EXPECT_EQ(game().getMaxSceneInMainStory(), c.highestMain);
        EXPECT_EQ(reviews() - reviewsBefore, c.review ? 1 : 0);
        screen->removeFromParent();
    }
}

// Chapter 0 offers chapter 1, which is below the stored 7 and must leave it alone; chapter 9
// offers chapter 10, which is above it and must replace it.
TEST_F(EndGameScreen, TheHighestMainChapterIsNeverLowered) {
    game().setMaxSceneInMainStory(7);
    openAfter("0");
    EXPECT_EQ(game().getMaxSceneInMainStory(), 7);
    openAfter("9");
    EXPECT_EQ(game().getMaxSceneInMainStory(), 10);
}

// Phone screen 690 x 1226 at (30, 54): centre (375, 667); chapter buttons 182 x 220.
TEST_F(EndGameScreen, LaysOutTheOneAndTwoButtonOffers) {
    Layer_EndGameScene* one = openAfter("1");
    engine::Node* home = engine::findFirstOfType(one, "ImageButton");
    ASSERT_EQ(static_cast<engine::ImageButton*>(home)->normalImage(), "btn_home.png");
    EXPECT_FLOAT_EQ(home->position().x, 30 + home->contentSize().width / 2 + 20);
    // y grows upwards: the phone screen's top edge is at 54 + 1226 = 1280, and the button's own
    // top edge sits 20 below it.
    EXPECT_FLOAT_EQ(home->position().y, 54 + 1226 - home->contentSize().height / 2 - 20);
    engine::Node* next = shownButton(one, "btn_main_02.png");
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->position().x, 375);
    EXPECT_FLOAT_EQ(next->position().y, 667);
    engine::Node* continued = shownLabel(one, "To be continued...");
    // The chapter button's top edge is at 667 + 110 = 777, and the label's lower edge lies 40
    // above that, at 817.
    EXPECT_FLOAT_EQ(continued->position().y, 667 + 110 + continued->contentSize().height / 2 + 40);
    EXPECT_TRUE(one->phoneScreenSprite->isVisible());
    one->removeFromParent();

    Layer_EndGameScene* two = openAfter("6");
    engine::Node* side = shownButton(two, "btn_yuri_03.png");
    engine::Node* main = shownButton(two, "btn_main_07.png");
    ASSERT_TRUE(side && main);
    // 230 and 460 are the thirds of the 690 wide screen, and each button moves 10 outwards from
    // its third, to x = 250 and x = 500. At 182 wide they end at 341 and begin at 409, which
    // leaves a gap of 68.
    EXPECT_FLOAT_EQ(side->position().x, 30 + 230 - 10);
    EXPECT_FLOAT_EQ(main->position().x, 30 + 460 + 10);
    EXPECT_FLOAT_EQ(side->position().y, main->position().y);
    two->removeFromParent();

    Layer_EndGameScene* last = openAfter("10");
    engine::Node* yuri7 = shownButton(last, "btn_yuri_07.png");
    ASSERT_NE(yuri7, nullptr);
    EXPECT_FLOAT_EQ(yuri7->position().x, 375);
}

// One tap on an offer: the scene finished, the picture tapped, the scene that must become current
// and whether the tap claims an interstitial.
struct ChapterStart {
    std::string finished;
    std::string button;
    std::string started;
    bool interstitial;
    int chatUser;  // the chat user the chapter starts with, after chapter 5 had switched to 2
};

// The next chapter of a story carries the chat user on; a side story offered by a main chapter
// starts with a new story's.
TEST_F(EndGameScreen, StartsTheOfferedChapterAtItsFirstStep) {
    const std::vector<ChapterStart> cases = {
        {"0", "btn_main_01.png", "1", false, 2},        {"1", "btn_main_02.png", "2", false, 2},
        {"2B", "btn_main_03.png", "3", true, 2},        {"4", "btn_main_05.png", "5", true, 2},
        {"4", "btn_yuri_01.png", "YURI1", true, 1},     {"10", "btn_yuri_07.png", "YURI7", true, 1},
        {"YURI3", "btn_yuri_04.png", "YURI4", true, 2}, {"RURI", "btn_rurika_02.png", "RURI2", true, 2},
    };
    for (const ChapterStart& c : cases) {
        SCOPED_TRACE(c.finished + " -> " + c.started);
        game().setNeedShowInterstitialAd(false);
        game().setCurrentUserId(2);
        // A step of 9 is planted in the chapter to be started, so the 0 expected after the tap
        // proves that the tap reset it.
        game().setCurrentGameStepInScene(9, c.started);
        Layer_EndGameScene* screen = openAfter(c.finished);
        EXPECT_EQ(SoundController::getInstance().currentBGMFile(), "end_story.mp3");
        // The count of stops only grows, so it is read before the tap and must be higher once the
        // screens have changed.
        const int stops = engine::AudioPlayer::instance().record().musicStops;
        tapNode(shownButton(screen, c.button));
        // These checks come before the time for the change has run, so the chapter, step, claim
        // and chat user must be written by the tap itself and not when the new screen appears.
        EXPECT_EQ(game().getCurrentGameScene(), c.started);
        EXPECT_EQ(game().getCurrentGameStepInScene(c.started), 0);
        EXPECT_FALSE(game().needShowInterstitialAd()) << "claimed in the tap's own commit";
        EXPECT_EQ(entry_interstitial::isClaimed(), c.interstitial);
        EXPECT_EQ(game().getCurrentUserId(), c.chatUser);
        harness().advanceSeconds(0.55);
        EXPECT_EQ(screenOfType("Layer_EndGameScene"), nullptr);
        EXPECT_GT(engine::AudioPlayer::instance().record().musicStops, stops);
        ASSERT_NE(screenOfType("Layer_GamePlay"), nullptr);
        EXPECT_EQ(screenOfType("Layer_GamePlay")->zOrder(), 3);
        harness().advanceSeconds(0.5);
        // Walks a copy of the list, because removing a child changes the root's own list.
        for (engine::Node* child : std::vector<engine::Node*>(root()->children())) {
            child->removeFromParent();
        }
    }
}

TEST_F(EndGameScreen, HomeAndAnEmptyNextSceneLeadToTheTitle) {
    Layer_EndGameScene* screen = openAfter("3");
    const int stops = engine::AudioPlayer::instance().record().musicStops;
    tapNode(engine::findFirstOfType(screen, "ImageButton"));  // the home button
    harness().advanceSeconds(0.55);
    EXPECT_GT(engine::AudioPlayer::instance().record().musicStops, stops);
    EXPECT_EQ(screenOfType("Layer_EndGameScene"), nullptr);
    ASSERT_NE(screenOfType("Layer_Top"), nullptr);
    EXPECT_EQ(screenOfType("Layer_Top")->zOrder(), 2);
    EXPECT_EQ(game().getCurrentGameScene(), "3");
    harness().advanceSeconds(0.5);
    // The old title has to go, or the check for a title after the second screen would pass on this
    // one.
    screenOfType("Layer_Top")->removeFromParent();

    // "10" has no next scene: the main-story handler acts as the home button.
    Layer_EndGameScene* last = openAfter("10");
    // Called directly because the screen after "10" shows no main-story button to tap.
    last->onClickMainMenu(nullptr);
    harness().advanceSeconds(0.55);
    EXPECT_NE(screenOfType("Layer_Top"), nullptr);
    EXPECT_EQ(game().getCurrentGameScene(), "10");
    EXPECT_FALSE(game().needShowInterstitialAd());
}

TEST_F(EndGameScreen, TheLinkButtonOpensTheOfficialAccount) {
    Layer_EndGameScene* screen = openAfter("IORI");
    tapNode(shownButton(screen, "btn_blue.png"));
    ASSERT_EQ(device().urls.size(), 1u);
    EXPECT_EQ(device().urls[0].url, officialAccountLink());
    EXPECT_TRUE(device().urls[0].allowed);  // a file of the pack
    EXPECT_EQ(device().urls[0].url.rfind("file://", 0), 0u);
    EXPECT_NE(device().urls[0].url.find("official_account.html"), std::string::npos);
    // Opening the link leaves the player on the same screen.
    EXPECT_EQ(screenOfType("Layer_EndGameScene"), screen);
}

// Two taps 0.1 s apart: the second comes during the first one's change and must write nothing.
TEST_F(EndGameScreen, ASecondTapDuringTheChangeWritesNothing) {
    struct QuickTaps {
        std::string finished, first, second, started;
    };
    const std::vector<QuickTaps> cases = {
        {"1", "btn_main_02.png", "btn_main_02.png", "2"},      // not chapter 3
        {"5", "btn_main_06.png", "btn_yuri_02.png", "6"},      // not Yuri's chapter
        {"5", "btn_yuri_02.png", "btn_main_06.png", "YURI2"},  // not main chapter 6
    };
    for (const QuickTaps& c : cases) {
        SCOPED_TRACE(c.finished + ": " + c.first + " then " + c.second);
        Layer_EndGameScene* screen = openAfter(c.finished);
        // Both buttons are looked up before the first tap. The second tap comes after 0.1 s, while
        // the old screen is still in place; the screens have swapped by 0.55 s.
        engine::Node* first = shownButton(screen, c.first);
        engine::Node* second = shownButton(screen, c.second);
        tapNode(first);
        harness().advanceSeconds(0.1);
        tapNode(second);
        EXPECT_EQ(game().getCurrentGameScene(), c.started);
        // A single cover shows that the second tap did not start another change on top of the
        // first.
        EXPECT_EQ(changeCovers(), 1);
        harness().advanceSeconds(1.0);
        for (engine::Node* child : std::vector<engine::Node*>(root()->children())) {
            child->removeFromParent();
        }
    }
}

TEST_F(EndGameScreen, SwallowsTapsBesideItsButtons) {
    int below = 0;
    auto* handler = engine::TouchHandler::create();
    // Always returns true, so it takes any touch that gets past the screen and counts it.
    handler->began = [&below](engine::Touch&) { return ++below > 0; };
    engine::Stage::instance().touches().attachFixed(handler, 1);
    openAfter("1");
    // This point is inside the phone screen, which spans y 54 to 1280, but below the chapter
    // button, whose lower edge is at 557.
    harness().tap({375, 300});
    EXPECT_EQ(below, 0);
    // The handler holds a reference to the local counter while the stage outlives this test, so it
    // must be detached before the counter goes out of scope.
    engine::Stage::instance().touches().detach(handler);
}

}  // namespace
}  // namespace screens_test
