// A story that is not the demo's, played headless from the real start-up: the English fixture
// pack (two chapters of its own, its own passcode, hint and words, none of the demo's scenes or
// file names). From the title's start through the prologue and its passcode lock, the end of the
// prologue offering chapter 1, chapter 1's choice either way rejoining the chapter after the
// branch, and the last chapter's end offering no chapter at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/harness/harness.h"
#include "engine/harness/node_query.h"
#include "engine/render/label.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/resource_files.h"
#include "engine/services/device.h"
#include "engine/services/persistent_store.h"
#include "engine/widgets/image_button.h"
#include "game/app/ApplicationOwner.h"
#include "game/app/DesktopLaunch.h"
#include "game/base/SoundController.h"
#include "game/base/Utils.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/platform/AdClient.h"
#include "game/platform/DesktopHostBridge.h"
#include "game/platform/HostBridge.h"
#include "game/platform/NullAdClient.h"
#include "game/state/GameController.h"
#include "tests/game/story/running_game.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kPack = HB_ENGLISH_PACK_DIR;
// SetUp creates this folder before any test saves a screenshot into it.
const std::string kShots = std::string(HB_BUILD_DIR) + "/playthrough-shots";

// A position in the story: the scene id and the step inside it. The id is text because a branch
// has its own, such as "1a" beside "1". Equality serves both to notice a move in playChapter and
// to compare whole routes in the tests.
struct Visit {
    std::string scene;
    int step = 0;
    bool operator==(const Visit&) const = default;
};
// gtest picks this up when a comparison fails, so a route is printed as 1a:2 rather than as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Visit& v) {
    return out << v.scene << ":" << v.step;
}

// The centre is worked out in the node's own space and then converted, because taps are given in
// world coordinates. A node of 200 by 80 gives the local point (100, 40).
engine::Vec2 worldCentre(engine::Node* node) {
    const engine::Size size = node->contentSize();
    return node->toWorld({size.width / 2, size.height / 2});
}
// The shown image buttons under `root` whose picture starts with `prefix`.
std::vector<engine::ImageButton*> shownButtons(engine::Node* root, const std::string& prefix) {
    std::vector<engine::ImageButton*> buttons;
    for (engine::Node* node : engine::descendantsOf(root)) {
        auto* button = dynamic_cast<engine::ImageButton*>(node);
        // rfind with position 0 can only match at the very start, so this is a prefix test: "btn_"
        // accepts "btn_home.png". The result keeps the order of descendantsOf, which the unsorted
        // picture lists in the tests depend on.
        if (button && button->isShown() && button->normalImage().rfind(prefix, 0) == 0)
            buttons.push_back(button);
    }
    return buttons;
}
std::vector<std::string> shownLabelTexts(engine::Node* root) {
    std::vector<std::string> texts;
    for (engine::Node* node : engine::descendantsOf(root)) {
        if (auto* label = dynamic_cast<engine::Label*>(node); label && label->isShown())
            texts.push_back(label->text());
    }
    return texts;
}
// Matches a label's whole text, not a part of it.
bool holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Each test gets a new fixture object, and with it a new temp_ folder and an empty store, so
// progress made in one test can't reach the next.
class PackPlaythrough : public RunningGameTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kPack + "/res"))
            << "the English fixture pack is built by the target hb_english_pack";
        // The store is opened before startProgram so that the game starts on this test's own file.
        // A failed ASSERT in SetUp also keeps the test body from running.
        ASSERT_TRUE(engine::PersistentStore::instance().open(temp_.file("store.sqlite3")));
        std::filesystem::create_directories(kShots);
        AdClient::install(std::make_unique<NullAdClient>());
        engine::Device::instance().setHeadless(true);
        // The frame cache and the sound controller are singletons that outlive a test in the same
        // process, so what an earlier test left in them is cleared before the new start.
        engine::FrameCache::instance().clear();
        SoundController::getInstance().stopBackgroundMusic();
        makeHarness();
        startProgram(kPack);
    }

    // Progress as the store holds it; nothing stored is the pack's opening at its start.
    Visit stored() {
        // Steps are kept per scene, so the scene has to be read first to know whose step to ask
        // for.
        const std::string scene = game().getCurrentGameScene();
        return {scene, game().getCurrentGameStepInScene(scene)};
    }
    void tapButton(engine::ImageButton* button) { harness().tap(worldCentre(button)); }

    // Null means either that no player is up or that the player has no lock open; playChapter
    // calls this on each settled pass and treats both as "nothing to type". Only direct children
    // of the player are looked at.
    engine::Node* lock() const {
        Layer_GamePlay* play = player();
        if (play == nullptr) return nullptr;
        for (engine::Node* child : play->children()) {
            if (child->typeName() == "Layer_EnterPassCode") return child;
        }
        return nullptr;
    }

    // Types `code` on the lock's keypad.
    void type(engine::Node* keypad, const std::string& code) {
        for (char digit : code) {
            engine::ImageButton* key = nullptr;
            for (engine::Node* child : keypad->children()) {
                auto* button = dynamic_cast<engine::ImageButton*>(child);
                // A key is known by its action tag, not its picture: the character '5' minus '0'
                // is 5, so the button tagged 5 is pressed.
                if (button && button->actionTag() == digit - '0') key = button;
            }
            ASSERT_NE(key, nullptr) << "no key " << digit;
            // A child's position is in its parent's space, so the keypad does the conversion, not
            // the key.
            harness().tap(keypad->toWorld(key->position()));
        }
    }

    // Plays the running chapter to the end-of-chapter screen as a player does: a tap on every
    // step, the choice's button `pick` (1 or 2), the pack's code at the lock. Returns the steps
    // the store went through.
    std::vector<Visit> playChapter(int pick) {
        std::vector<Visit> visits;
        // The starting position is the baseline and is not recorded, so a chapter begun at step 0
        // gives a list that starts with step 1.
        Visit at = stored();
        int64_t arrivedAt = harness().frame();
        // The limit counts passes of the loop, not frames; a pass at the lock advances well over a
        // second.
        for (int frame = 0; frame < 120 * kFps; ++frame) {
            // Waiting for the screen change to finish lets the caller read and tap the end screen
            // at once.
            if (screen("Layer_EndGameScene") != nullptr && !changeRunning()) return visits;
            Layer_GamePlay* play = player();
            // A move is recorded only while a player is up, and it restarts the clock that the
            // waits below measure from.
            if (Visit now = stored(); play != nullptr && !(now == at)) {
                at = now;
                visits.push_back(now);
                arrivedAt = harness().frame();
            }
            const bool settled =
                play != nullptr && !play->isChangeRunningOrWaiting() && !changeRunning();
            // Input waits until the step has been up for half a second with no change running or
            // waiting. Past this check play is never null, which the choice lookup relies on.
            if (!settled || harness().frame() - arrivedAt < kFps / 2) {
                harness().advanceFrames(1);
                continue;
            }
            // The lock and the choice are handled before the plain tap, which is meant only for
            // ordinary steps. If the lock is still there on the next pass, the code is typed
            // again.
            if (engine::Node* keypad = lock()) {
                harness().advanceSeconds(0.5);
                type(keypad, game().getPasscode());
                harness().advanceSeconds(1.0);
                continue;
            }
            if (engine::Node* overlay = play->findChild(Layer_GamePlay::kTagChoice)) {
                std::vector<engine::ImageButton*> buttons;
                for (engine::Node* node : engine::descendantsOf(overlay)) {
                    auto* b = dynamic_cast<engine::ImageButton*>(node);
                    // A button with actions still running is left out, so the pair counts as ready
                    // only when both are at rest.
                    if (b && b->actionCount() == 0) buttons.push_back(b);
                }
                // The six seconds run from the arrival at this step, not from the moment the
                // buttons came to rest. Until then single frames keep time moving. With pick 2 the
                // index is 1, the second button in tree order.
                if (buttons.size() == 2 && harness().frame() - arrivedAt > 6 * kFps) {
                    tapButton(buttons[pick - 1]);
                } else {
                    harness().advanceFrames(1);
                }
                continue;
            }
            // If the tap doesn't move the story on, arrivedAt stays as it was and the next settled
            // pass taps again, so a step may take several taps.
            harness().tap({375, 1000});
            harness().advanceFrames(2);
        }
        // ADD_FAILURE doesn't return, which lets this function still hand back the partial route;
        // the caller's comparison then shows how far the chapter got.
        ADD_FAILURE() << "the chapter did not end; last step " << at;
        return visits;
    }

    void startNewStory() {
        harness().advanceFrames(2);
        harness().tap({375, 667});
        harness().tap({375, 667});
        // The title can already be found while the change to it is still running, so both
        // conditions are needed before anything is tapped.
        ASSERT_TRUE(waitFor([&] { return screen("Layer_Top") && !changeRunning(); }, 3.0));
        closeControlsGuide();
        const auto start = shownButtons(screen("Layer_Top"), "btn_top_start.png");
        ASSERT_FALSE(start.empty());
        tapButton(start.front());
        ASSERT_TRUE(waitFor([&] { return player() != nullptr && !changeRunning(); }, 3.0));
    }

  private:
    TempFolder temp_{"hb_pack_playthrough"};
};

TEST_F(PackPlaythrough, FromTheStartToTheLastChaptersEndWithThePacksOwnStory) {
    startNewStory();
    EXPECT_EQ(stored(), (Visit{"0", 0}));
    // The card has to be read here, before playChapter starts tapping the story forward.
    const std::vector<std::string> card = shownLabelTexts(player()->findChild(Layer_GamePlay::kTagTitleCard));
    EXPECT_EQ(card, (std::vector<std::string>{"Prologue", "The Locked Phone"}))
        << "the opening's card row may be named by its id";

    EXPECT_EQ(playChapter(1), (std::vector<Visit>{{"0", 1}, {"0", 2}, {"0", 3}, {"0", 4}}))
        << "the lock before row 3 opens with the pack's code " << game().getPasscode();
    // playChapter types whatever code the game reports, so the route alone wouldn't show which
    // code that was; this pins it to the pack's.
    EXPECT_EQ(game().getPasscode(), "2508");

    // The prologue's end offers chapter 1 by the pack's own button, in the pack's words.
    engine::Node* end = screen("Layer_EndGameScene");
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(harness().screenshot(kShots + "/pack_end_of_prologue.png"));
    const auto offered = shownButtons(end, "btn_");
    std::vector<std::string> pictures;
    for (auto* b : offered) pictures.push_back(b->normalImage());
    EXPECT_EQ(pictures, (std::vector<std::string>{"btn_home.png", "btn_case_01.png"}));
    EXPECT_TRUE(holds(shownLabelTexts(end), "Next case"));
    EXPECT_EQ(game().getMaxSceneInMainStory(), 1);
    tapButton(shownButtons(end, "btn_case_01.png").front());
    ASSERT_TRUE(waitFor([&] { return player() != nullptr && !changeRunning(); }, 3.0));
    EXPECT_EQ(stored(), (Visit{"1", 0}));

    // Chapter 1's choice has rows after it: the branch rejoins the chapter.
    EXPECT_EQ(playChapter(1), (std::vector<Visit>{{"1", 1}, {"1", 2}, {"1", 3}, {"1a", 1},
                                                  {"1a", 2}, {"1", 4}, {"1", 5}}));
    // The end screen is looked up again because the earlier pointer belongs to the prologue's end.
    end = screen("Layer_EndGameScene");
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(harness().screenshot(kShots + "/pack_end_of_last_chapter.png"));
    // The last chapter's end offers no chapter: only the way home and the closing card's link.
    pictures.clear();
    for (auto* b : shownButtons(end, "btn_")) pictures.push_back(b->normalImage());
    EXPECT_EQ(pictures, (std::vector<std::string>{"btn_home.png", "btn_blue.png"}));
    EXPECT_TRUE(holds(shownLabelTexts(end), "News of the next case on our page."));
    EXPECT_EQ(game().getNextGameScene(), "");
}

TEST_F(PackPlaythrough, TheOtherOptionRejoinsTheChapterToo) {
    game().setCurrentGameScene("1");
    game().setCurrentGameStepInScene(0, "1");
    startNewStory();  // a new story starts at the pack's opening, whatever was stored
    EXPECT_EQ(stored(), (Visit{"0", 0}));
    // The first program is taken out before the progress is written, and the second start comes
    // last, so it begins with chapter 1 stored and the continue button asked for.
    installApplication(nullptr);
    game().setCurrentGameScene("1");
    game().setCurrentGameStepInScene(0, "1");
    game().setShowContinueGame(true);
    root_ = startDesktopGame(kPack);
    harness().advanceFrames(2);
    harness().tap({375, 667});
    harness().tap({375, 667});
    ASSERT_TRUE(waitFor([&] { return screen("Layer_Top") && !changeRunning(); }, 3.0));
    closeControlsGuide();
    const auto resume = shownButtons(screen("Layer_Top"), "btn_top_continue.png");
    ASSERT_FALSE(resume.empty());
    tapButton(resume.front());
    ASSERT_TRUE(waitFor([&] { return player() != nullptr && !changeRunning(); }, 3.0));
    // The choice comes at step 3. This option passes through one step of "1b" where the other has
    // two in "1a", and both come back at step 4.
    EXPECT_EQ(playChapter(2),
              (std::vector<Visit>{{"1", 1}, {"1", 2}, {"1", 3}, {"1b", 1}, {"1", 4}, {"1", 5}}));
    // Once the branch has rejoined, no return to the main chapter may be left pending.
    EXPECT_FALSE(game().needBackToMainChapter());
}

TEST_F(PackPlaythrough, TheArchiveHasOnePageOfThePacksChapters) {
    // The progress is set before the taps that lead to the title, so the archive opens with
    // chapter 1 already reached.
    game().setMaxSceneInMainStory(1);
    harness().advanceFrames(2);
    harness().tap({375, 667});
    harness().tap({375, 667});
    ASSERT_TRUE(waitFor([&] { return screen("Layer_Top") && !changeRunning(); }, 3.0));
    closeControlsGuide();
    const auto archiveButton = shownButtons(screen("Layer_Top"), "btn_top_archives.png");
    ASSERT_FALSE(archiveButton.empty());
    tapButton(archiveButton.front());
    ASSERT_TRUE(waitFor([&] { return screen("Layer_Archive") && !changeRunning(); }, 3.0));
    engine::Node* archive = screen("Layer_Archive");
    ASSERT_TRUE(harness().screenshot(kShots + "/pack_archive.png"));
    std::vector<std::string> pictures;
    for (auto* b : shownButtons(archive, "btn_")) pictures.push_back(b->normalImage());
    // Sorting makes the check independent of the order of the buttons in the tree.
    std::sort(pictures.begin(), pictures.end());
    // The way back and chapter 1 alone: no page to turn to, no demo chapter.
    EXPECT_EQ(pictures, (std::vector<std::string>{"btn_back.png", "btn_case_01.png"}));
    EXPECT_TRUE(holds(shownLabelTexts(archive), "The Case Files"));
    EXPECT_TRUE(holds(shownLabelTexts(archive), "Archive"));
    tapButton(shownButtons(archive, "btn_case_01.png").front());
    ASSERT_TRUE(waitFor([&] { return player() != nullptr && !changeRunning(); }, 3.0));
    // Nothing has been played in this test, so a chapter opened from the archive starts at step 0.
    EXPECT_EQ(stored(), (Visit{"1", 0}));
}

}  // namespace
