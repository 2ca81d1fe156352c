// The archive: its header row, pages and page buttons; the chapter table of every page; the
// popup for main chapters not reached yet; starting a chapter into the story player; back to the
// title; and taps while a screen change or a popup is on.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/harness/node_query.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/services/audio_player.h"
#include "engine/widgets/image_button.h"
#include "game/base/SoundController.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/screens/Layer_Archive.h"
#include "game/screens/Layer_Popup.h"
#include "game/screens/Layout_ArchivePages.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// The tests open an archive with openArchive(), reach its pages and chapter buttons through the
// finders below, and tap through the harness. The finders return null when nothing matches, so a
// test can also use them to show that a button or popup is absent.
class ArchiveTest : public ScreensTest {
  protected:
    // Checks with EXPECT, because ASSERT cannot be used in a function that returns a value. If
    // create() fails the caller gets null back, with the failure already recorded.
    Layer_Archive* openArchive() {
        auto* archive = Layer_Archive::create();
        EXPECT_NE(archive, nullptr);
        if (archive) root()->addChild(archive, Layer_Archive::kZInRootScene);
        harness().advanceSeconds(1.0);  // past the buttons' entrance
        return archive;
    }
    // Gives null when the page is not a Layout_Archive.
    static Layout_Archive* page(Layer_Archive* archive, int index) {
        return dynamic_cast<Layout_Archive*>(archive->pageView->page(index));
    }
    // A chapter button carries its chapter number as its tag. Only direct children of the page are
    // searched, and the result is null when the page has no such chapter.
    static engine::ImageButton* chapter(Layout_Archive* page, int n) {
        for (engine::Node* child : page->children()) {
            auto* button = dynamic_cast<engine::ImageButton*>(child);
            if (button && button->tag() == n) return button;
        }
        return nullptr;
    }
    // Turns to the page at once and taps chapter n on it.
    void tapChapter(Layer_Archive* archive, int pageIndex, int n) {
        // The page is set directly instead of through the page buttons, and one frame runs before
        // the tap so that the tap meets the new page in place.
        archive->pageView->showPage(pageIndex);
        harness().advanceFrames(1);
        tapNode(chapter(page(archive, pageIndex), n));
    }
    // The search goes by type name and the cast gives the tests the popup's own methods. Null
    // means that no popup is open on this page.
    static Layer_Popup* popupOn(Layout_Archive* page) {
        return dynamic_cast<Layer_Popup*>(engine::findFirstOfType(page, "Layer_Popup"));
    }
};

// Both helpers take position() as the node's centre and ignore scale. A button 220 high at y 698
// reaches from 588 to 808 in its parent's coordinates.
float bottomOf(const engine::Node* n) {
    return n->position().y - n->contentSize().height / 2;
}
float topOf(const engine::Node* n) {
    return n->position().y + n->contentSize().height / 2;
}

// The demo's phone screen is 690 x 1226 at (30, 54); the banner is 100 units at density 2.
TEST_F(ArchiveTest, LaysOutTheHeaderPagesAndPageButtons) {
    Layer_Archive* archive = openArchive();
    EXPECT_EQ(SoundController::getInstance().currentBGMFile(), "bgm_maoudamashii_cyber34.mp3");
    const engine::Node* back = archive->backButton;
    // This comes to (115, 1228): 85 in from the screen's left edge at 30, and 52 down from its top
    // edge at 1280.
    EXPECT_EQ(back->position(), engine::Vec2(30 + 65 + 20, 54 + 1226 - 32 - 20));
    EXPECT_EQ(back->zOrder(), 5);

    engine::Node* header = nullptr;
    // The archive holds several labels, so the header is picked out by its text and not by its
    // place among the children.
    for (engine::Node* label : engine::findAllOfType(archive, "Label")) {
        if (label->describe() == "アーカイブ") header = label;
    }
    ASSERT_NE(header, nullptr);
    // 375 is the middle of the phone screen, 30 + 690 / 2. The header shares the back button's
    // height, so the two form one row.
    EXPECT_EQ(header->position(), engine::Vec2(375, back->position().y));

    engine::PagedArea* pages = archive->pageView;
    EXPECT_EQ(pages->position(), engine::Vec2(30, 54));
    EXPECT_EQ(pages->contentSize(), engine::Size(690, 1226));
    EXPECT_EQ(pages->zOrder(), 3);
    EXPECT_EQ(pages->currentPage(), 0);
    // The order matters: the index in this list is the page number that the loop below compares
    // against.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Layout_ArchiveMain", "メインストーリー"},  {"Layout_ArchiveYuri", "ゆりストーリー"},
        {"Layout_ArchiveRurika", "るりストーリー"},  {"Layout_ArchiveSayaka", "さやかストーリー"},
        {"Layout_ArchiveIori", "いおりストーリー"},
    };
    // The count has to stop the test on failure, because the loop reads all five pages by index.
    ASSERT_EQ(pages->pageCount(), 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(page(archive, i), nullptr) << i;
        EXPECT_EQ(page(archive, i)->typeName(), expected[i].first);
        EXPECT_EQ(page(archive, i)->titleLabel->text(), expected[i].second);
        // 0 is the state before any chapter has been tapped.
        EXPECT_EQ(page(archive, i)->selectedChapter, 0);
    }
    EXPECT_EQ(pages->dots()->count(), 5);

    const engine::Node* next = archive->nextPageButton;
    const engine::Node* previous = archive->previousPageButton;
    // Worked out, the next button stands at (658, 216) and the previous button at (92, 216). The
    // 100 in the height keeps both above the banner.
    EXPECT_EQ(next->position(), engine::Vec2(30 + 690 - 42 - 20, 54 + 100 + 42 + 20));
    EXPECT_EQ(previous->position(), engine::Vec2(30 + 42 + 20, next->position().y));
    // On the first page there is nothing to go back to, so only the next button shows.
    EXPECT_TRUE(next->isVisible());
    EXPECT_FALSE(previous->isVisible());
}

// The title plate 40 under the header icon's height; the strips and chapters by page.
TEST_F(ArchiveTest, StandsTheChaptersOnTheirStrips) {
    Layer_Archive* archive = openArchive();
    // The places below are worked out from these image sizes. If the art changes, the test stops
    // here instead of failing on every position.
    ASSERT_EQ(frameSize("btn_main_01.png"), engine::Size(182, 220));
    ASSERT_EQ(frameSize("bg_front.png"), engine::Size(690, 36));
    const float bw = 182, bh = 220, w = 690;

    Layout_Archive* main = page(archive, 0);
    const engine::Node* plate = main->titleLabel->parent();
    EXPECT_FLOAT_EQ(plate->position().y, 1226 - 84 - 45 - 40);
    // Strips: C at 100 + 18, M at C's top + h9 + 18 - 60, T at M's top + h5 + 18.
    const float c = 118, m = c + 18 + 220 + 18 - 60, t = m + 18 + 220 + 18;
    // Here c = 118, m = 314 and t = 570, in page coordinates that start at the page's own corner.
    // Chapter 1 then stands at (81, 698), chapter 6 at (244, 442) and chapter 9 at (244, 228). The
    // bottom row rests on c itself, while the two upper rows stand 18 above their strip's value.
    const std::map<int, engine::Vec2> mainPlaces = {
        {1, {bw / 2 - 10, t + 18 + bh / 2}},          {4, {w - bw / 2 - 30, t + 18 + bh / 2}},
        {6, {w / 2 - bw / 2 - 10, m + 18 + bh / 2}},  {7, {w / 2 + bw / 2 - 30, m + 18 + bh / 2}},
        {9, {w / 2 - bw / 2 - 10, c + bh / 2}},       {10, {w / 2 + bw / 2 - 30, c + bh / 2}},
    };
    for (const auto& [n, at] : mainPlaces) {
        ASSERT_NE(chapter(main, n), nullptr) << n;
        EXPECT_EQ(chapter(main, n)->position(), at) << "main chapter " << n;
        // Image numbers have two digits: chapter 1 uses btn_main_01.png and chapter 10 uses
        // btn_main_10.png without the extra zero.
        EXPECT_EQ(chapter(main, n)->normalImage(), "btn_main_" + std::string(n < 10 ? "0" : "") +
                                                       std::to_string(n) + ".png");
        EXPECT_EQ(chapter(main, n)->zOrder(), 5);
    }
    // The main story ends at chapter 10, so no button carries a higher number.
    EXPECT_EQ(chapter(main, 11), nullptr);

    Layout_Archive* yuri = page(archive, 1);
    // These come to lower = 268 and upper = 524. Chapter 2 is then at (244, 652) in the upper row,
    // and chapters 5 and 7 are at x 163 and 527 in the lower row, both at y 396.
    const float lower = 2 * 100 + 18 + 50, upper = lower + 18 + 220 + 18;
    EXPECT_EQ(chapter(yuri, 2)->position(), engine::Vec2(w / 2 - bw / 2 - 10, upper + 18 + bh / 2));
    EXPECT_EQ(chapter(yuri, 5)->position(), engine::Vec2(w / 2 - bw, lower + 18 + bh / 2));
    EXPECT_EQ(chapter(yuri, 7)->position(), engine::Vec2(w / 2 + bw, lower + 18 + bh / 2));
    EXPECT_EQ(chapter(yuri, 8), nullptr);

    // With one row the strip value is 418, so the buttons stand at y 546. Two chapters sit side by
    // side at x 254 and 436, touching at the middle; a lone chapter is centred at 345.
    const float single = 4 * 100 + 18;
    EXPECT_EQ(chapter(page(archive, 2), 1)->position(), engine::Vec2(w / 2 - bw / 2, single + 18 + bh / 2));
    EXPECT_EQ(chapter(page(archive, 2), 2)->position(), engine::Vec2(w / 2 + bw / 2, single + 18 + bh / 2));
    for (int i : {3, 4}) {
        EXPECT_EQ(chapter(page(archive, i), 1)->position(), engine::Vec2(w / 2, single + 18 + bh / 2));
        EXPECT_EQ(chapter(page(archive, i), 2), nullptr);
    }
    // The dots lie between the title plate and the top row of chapters on every page.
    const engine::Node* dots = archive->pageView->dots();
    // Chapter 1 is in the top row of the main page and reaches up to 698 + 110 = 808, so the dots
    // must lie above that and below the plate's lower edge.
    EXPECT_LT(dots->position().y, bottomOf(plate));
    EXPECT_GT(dots->position().y, topOf(chapter(main, 1)));
}

// getGamePlaySceneString() reads only the page and its selectedChapter here, so the test sets the
// field directly. That also lets it try numbers that have no button. A number outside a page's
// range falls back to the first scene of that page.
TEST_F(ArchiveTest, MapsEveryChapterToItsScene) {
    Layer_Archive* archive = openArchive();
    struct Case {
        int page;
        int chapter;
        std::string scene;
    };
    // The fallbacks are listed beside the real chapters: main chapters 0, 11 and -3 all give "1",
    // Yuri chapter 8 gives "YURI1", and the one-chapter pages give the same scene for any number
    // tried.
    std::vector<Case> cases = {
        {0, 1, "1"}, {0, 5, "5"}, {0, 10, "10"}, {0, 0, "1"}, {0, 11, "1"}, {0, -3, "1"},
        {1, 1, "YURI1"}, {1, 7, "YURI7"}, {1, 8, "YURI1"}, {1, 0, "YURI1"},
        {2, 1, "RURI"}, {2, 2, "RURI2"}, {2, 3, "RURI"}, {2, 0, "RURI"},
        {3, 1, "SAYAKA"}, {3, 4, "SAYAKA"}, {4, 1, "IORI"}, {4, 2, "IORI"},
    };
    // Fills in the main chapters between the first and the last, whose scene name is simply the
    // chapter number.
    for (int n = 2; n <= 9; ++n) cases.push_back({0, n, std::to_string(n)});
    for (const Case& c : cases) {
        Layout_Archive* p = page(archive, c.page);
        p->selectedChapter = c.chapter;
        EXPECT_EQ(p->getGamePlaySceneString(), c.scene) << "page " << c.page << " chapter " << c.chapter;
    }
}

// With chapter 3 the highest reached, 1 to 3 start and 4 to 10 answer with the popup and
// change nothing; side stories start whatever the progress. No chapter below 1 starts.
TEST_F(ArchiveTest, DecidesWhichChaptersMayStart) {
    Layer_Archive* archive = openArchive();
    for (int reached : {0, 3, 10}) {
        game().setMaxSceneInMainStory(reached);
        for (int n = 0; n <= 10; ++n) {
            Layout_Archive* main = page(archive, 0);
            main->selectedChapter = n;
            // True means the chapter must not start. The call both decides and opens the popup, so
            // each round checks the answer and the popup separately.
            const bool stops = main->showPopupChapterNotArchive();
            // With 3 reached, chapters 1 to 3 give false and 4 to 10 give true. Chapter 0 gives
            // true at every progress, since nothing has been chosen.
            EXPECT_EQ(stops, n < 1 || n > reached) << "reached " << reached << ", chapter " << n;
            Layer_Popup* popup = popupOn(main);
            // The popup belongs to real chapters only. Chapter 0 is stopped too, but silently.
            EXPECT_EQ(popup != nullptr, n >= 1 && n > reached) << "reached " << reached << ", chapter " << n;
            // The popup is closed before the next round, otherwise popupOn() would find the old
            // one and the check for its absence would fail. No frame runs in between, so closing
            // has to take it off the page at once.
            if (popup) popup->onClickCloseMenu(nullptr);
        }
    }
    // Progress 0 would stop every main chapter, which makes it the strictest setting for showing
    // that side stories do not depend on it.
    game().setMaxSceneInMainStory(0);
    for (int i = 1; i < 5; ++i) {
        Layout_Archive* side = page(archive, i);
        side->selectedChapter = 0;
        EXPECT_TRUE(side->showPopupChapterNotArchive()) << i;
        side->selectedChapter = 1;
        EXPECT_FALSE(side->showPopupChapterNotArchive()) << i;
        EXPECT_EQ(popupOn(side), nullptr);
    }
}

TEST_F(ArchiveTest, AnUnreachedChapterShowsThePopupAndStoresNothing) {
    game().setMaxSceneInMainStory(3);
    // These values are planted so that a wrong store would show. Starting chapter 4 would change
    // the current scene from "2A" to "4" and set its step from 7 back to 0.
    game().setCurrentGameScene("2A");
    game().setCurrentGameStepInScene(12, "2A");
    game().setCurrentGameStepInScene(7, "4");
    Layer_Archive* archive = openArchive();
    tapChapter(archive, 0, 4);

    Layer_Popup* popup = popupOn(page(archive, 0));
    ASSERT_NE(popup, nullptr);
    // The popup hangs on the page, not on the archive, and popupOn() relies on that.
    EXPECT_EQ(popup->parent(), page(archive, 0));
    EXPECT_EQ(popup->zOrder(), 7);
    EXPECT_TRUE(popup->isInsidePanel);
    EXPECT_EQ(popup->titleLabel()->text(), "確認");
    EXPECT_EQ(popup->messageLabel()->text(), "まだ読んでいない\nストーリーです。");
    EXPECT_EQ(popup->firstButton(), nullptr);
    // A screen change is over within 0.55 seconds in the other tests, so 1.2 seconds would be
    // enough for a wrongly started one to show.
    harness().advanceSeconds(1.2);
    EXPECT_EQ(game().getCurrentGameScene(), "2A");
    EXPECT_EQ(game().getCurrentGameStepInScene("2A"), 12);
    EXPECT_EQ(game().getCurrentGameStepInScene("4"), 7);
    EXPECT_EQ(changeCovers(), 0);
    EXPECT_EQ(screenOfType("Layer_Archive"), archive);
    // The choice is recorded before the check, so it stays at 4 even though the chapter did not
    // start.
    EXPECT_EQ(page(archive, 0)->selectedChapter, 4);
}

// Starting a chapter stores it at step 0 (other scenes keep theirs), leaves the music to the
// story player and puts the story player at z 3 in the archive's place.
TEST_F(ArchiveTest, AReachedChapterStartsAtItsFirstStep) {
    struct Case {
        int page, chapter;
        std::string scene;
    };
    const std::vector<Case> cases = {{0, 1, "1"}, {0, 5, "5"}, {1, 3, "YURI3"}, {2, 2, "RURI2"},
                                     {3, 1, "SAYAKA"}, {4, 1, "IORI"}};
    // Chapter 5 is in the cases, so this also covers the highest chapter that may still start.
    game().setMaxSceneInMainStory(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The chapter's own scene gets a step that must be reset to 0. Scene "3" is not among the
        // cases, so its step 4 must survive every round.
        game().setCurrentGameStepInScene(9, c.scene);
        game().setCurrentGameStepInScene(4, "3");
        Layer_Archive* archive = openArchive();
        // The record keeps counting across rounds, so the test compares with the count just before
        // the tap and not with zero.
        const int stops = engine::AudioPlayer::instance().record().musicStops;
        tapChapter(archive, c.page, c.chapter);
        EXPECT_EQ(game().getCurrentGameScene(), c.scene);
        EXPECT_EQ(game().getCurrentGameStepInScene(c.scene), 0);
        EXPECT_EQ(game().getCurrentGameStepInScene("3"), 4);
        EXPECT_FALSE(game().needShowInterstitialAd());
        EXPECT_EQ(changeCovers(), 1);
        // At 0.45 seconds the change is still running; the further 0.1 seconds takes it past its
        // end, where the archive is gone and the story player stands in its place.
        harness().advanceSeconds(0.45);  // the archive itself leaves the music on
        EXPECT_EQ(engine::AudioPlayer::instance().record().musicStops, stops);
        harness().advanceSeconds(0.1);
        EXPECT_EQ(screenOfType("Layer_Archive"), nullptr);
        ASSERT_NE(screenOfType("Layer_GamePlay"), nullptr);
        EXPECT_EQ(screenOfType("Layer_GamePlay")->zOrder(), 3);
        harness().advanceSeconds(0.5);
        // The loop walks a copy of the child list, because removing a child changes the original.
        // Emptying the root lets the next case open its archive alone, so screenOfType() cannot
        // find a screen from an earlier round.
        for (engine::Node* child : std::vector<engine::Node*>(root()->children())) {
            child->removeFromParent();
        }
        harness().advanceFrames(1);
    }
}

// A branch flag left set by a branch read halfway must not follow into an archive chapter:
// the chapter opens with its title card and ends as a chapter of its own. Nor does the chat
// user a later chapter switched to: chapter 1's conversations are seen from the hero's side.
TEST_F(ArchiveTest, StartingAChapterClearsTheBranchFlagAndTheChatUser) {
    game().setMaxSceneInMainStory(5);
    game().setNeedBackToMainChapter(true);
    game().setCurrentUserId(2);
    Layer_Archive* archive = openArchive();
    tapChapter(archive, 0, 5);
    EXPECT_FALSE(game().needBackToMainChapter());
    EXPECT_EQ(game().getCurrentUserId(), 1);
    harness().advanceSeconds(0.55);
    auto* player = dynamic_cast<Layer_GamePlay*>(screenOfType("Layer_GamePlay"));
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->findChild(Layer_GamePlay::kTagTitleCard), nullptr);
}

// The second of two quick taps comes during the first one's change: it stores nothing.
TEST_F(ArchiveTest, ASecondTapDuringTheChangeStoresNothing) {
    // With 10 reached, chapter 7 could start on its own. Only the running change can be what stops
    // it, and a start would have reset its stored step 6 to 0.
    game().setMaxSceneInMainStory(10);
    game().setCurrentGameStepInScene(6, "7");
    Layer_Archive* archive = openArchive();
    tapNode(chapter(page(archive, 0), 2));
    harness().advanceSeconds(0.1);
    tapNode(chapter(page(archive, 0), 7));
    EXPECT_EQ(game().getCurrentGameScene(), "2");
    EXPECT_EQ(game().getCurrentGameStepInScene("7"), 6);
    // The dropped tap must not even change the selection, unlike a tap on an unread chapter, which
    // does.
    EXPECT_EQ(page(archive, 0)->selectedChapter, 2);
    EXPECT_EQ(changeCovers(), 1);

    // The back button during the change is dropped too.
    tapNode(archive->backButton);
    // Waits well past the end of the change, so a queued return to the title would have appeared
    // by now.
    harness().advanceSeconds(1.0);
    EXPECT_EQ(screenOfType("Layer_Top"), nullptr);
    EXPECT_NE(screenOfType("Layer_GamePlay"), nullptr);
}

// The stop count and the current file are both checked: the title must neither silence the music
// nor switch to another piece.
TEST_F(ArchiveTest, BackLeadsToTheTitleWithTheMusicPlaying) {
    Layer_Archive* archive = openArchive();
    const int stops = engine::AudioPlayer::instance().record().musicStops;
    tapNode(archive->backButton);
    harness().advanceSeconds(0.55);
    EXPECT_EQ(screenOfType("Layer_Archive"), nullptr);
    ASSERT_NE(screenOfType("Layer_Top"), nullptr);
    EXPECT_EQ(screenOfType("Layer_Top")->zOrder(), 2);
    EXPECT_EQ(engine::AudioPlayer::instance().record().musicStops, stops);
    EXPECT_EQ(SoundController::getInstance().currentBGMFile(), "bgm_maoudamashii_cyber34.mp3");
}

TEST_F(ArchiveTest, ThePageButtonsFollowThePage) {
    Layer_Archive* archive = openArchive();
    engine::PagedArea* pages = archive->pageView;
    // Reads both buttons at the moment of the call, as the pair (previous shown, next shown).
    const auto buttons = [&] {
        return std::pair{archive->previousPageButton->isVisible(),
                         archive->nextPageButton->isVisible()};
    };
    // Each tap is given half a second to finish turning. The next button shows on pages 1 to 3 and
    // disappears on page 4, while the previous button shows on all of these.
    for (int i = 1; i <= 4; ++i) {
        tapNode(archive->nextPageButton);
        harness().advanceSeconds(0.5);
        EXPECT_EQ(pages->currentPage(), i);
        EXPECT_EQ(pages->dots()->selected(), i);
        EXPECT_EQ(buttons(), std::pair(true, i != 4)) << i;
    }
    // The handler is called directly because the button is hidden on this page and the guard
    // against going too far must hold without it.
    archive->onClickNextPageMenu(nullptr);  // on the last page: stays
    harness().advanceSeconds(0.5);
    EXPECT_EQ(pages->currentPage(), 4);

    // A swipe to the right turns back a page.
    harness().drag({200, 700}, {600, 700}, 0.2);
    harness().advanceSeconds(0.5);
    EXPECT_EQ(pages->currentPage(), 3);
    EXPECT_EQ(buttons(), std::pair(true, true));
    for (int i = 2; i >= 0; --i) {
        tapNode(archive->previousPageButton);
        harness().advanceSeconds(0.5);
        EXPECT_EQ(pages->currentPage(), i);
    }
    // Back on page 0 the pair is the mirror of the last page: only the next button is left.
    EXPECT_EQ(buttons(), std::pair(false, true));
    archive->onClickPreviousPageMenu(nullptr);
    harness().advanceSeconds(0.5);
    EXPECT_EQ(pages->currentPage(), 0);
}

// The popup inside a page lies above the archive's own controls: it dims them, takes every
// tap before them, and its dimmer covers exactly the phone screen.
TEST_F(ArchiveTest, ThePopupInAPageCoversTheArchivesOwnControls) {
    Layer_Archive* archive = openArchive();
    // No progress is set here, so the test relies on chapter 8 lying beyond the progress the
    // fixture starts with.
    tapChapter(archive, 0, 8);
    Layer_Popup* popup = popupOn(page(archive, 0));
    ASSERT_NE(popup, nullptr);
    harness().advanceSeconds(1.0);

    const engine::ColorLayer* dimmer = popup->dimmer();
    // The popup sits inside a page, which sits inside the page area, so its corners are compared
    // in world coordinates. The far corner is (30 + 690, 54 + 1226) = (720, 1280).
    EXPECT_EQ(dimmer->toWorld({0, 0}), engine::Vec2(30, 54));
    EXPECT_EQ(dimmer->toWorld({dimmer->contentSize().width, dimmer->contentSize().height}),
              engine::Vec2(720, 1280));

    // Without the popup, the first tap would start a change to the title and the second would turn
    // the page. The checks after the wait look for both effects.
    tapNode(archive->backButton);
    tapNode(archive->nextPageButton);
    harness().advanceSeconds(1.0);
    EXPECT_EQ(changeCovers(), 0);
    EXPECT_EQ(screenOfType("Layer_Archive"), archive);
    EXPECT_EQ(archive->pageView->currentPage(), 0);
    EXPECT_EQ(popupOn(page(archive, 0)), popup);

    // The controls are drawn under the pages (and so under the dimmer) while it is open.
    EXPECT_GT(archive->pageView->zOrder(), archive->backButton->zOrder());
    tapNode(popup->closeButton());
    EXPECT_EQ(popupOn(page(archive, 0)), nullptr);
    // Closing must also put the page area back to 3. The tap on the next button afterwards shows
    // that the controls take touches again.
    EXPECT_EQ(archive->pageView->zOrder(), 3);
    tapNode(archive->nextPageButton);
    harness().advanceSeconds(0.5);
    EXPECT_EQ(archive->pageView->currentPage(), 1);
}

TEST_F(ArchiveTest, SwallowsTapsBesideItsButtons) {
    // Counts the clicks that get through to the button under the archive. It stays at 0 only if
    // the archive keeps the tap to itself.
    int beneath = 0;
    auto* button = engine::ImageButton::create("btn_back.png");
    button->onClick([&](engine::Node*) { ++beneath; });
    button->setPosition(375, 500);
    root()->addChild(button, 1);
    openArchive();
    harness().tap({375, 500});
    EXPECT_EQ(beneath, 0);
}

}  // namespace
}  // namespace screens_test
