// The demo played headless from the real start-up, the way a player would: the caution notice,
// the title screen, a new story, every step of the prologue and of the chapters after it (talk
// steps, timed passages, veils, choices both ways), the end-of-chapter screen and the next
// chapter's first step. The walk reads the demo's scene scripts to know what each step needs
// (a tap, a pause, nothing, a choice), so the demo's text may change without breaking it. At each
// step it checks the progress in the store and the nodes that matter on screen, and it writes a
// picture of every kind of screen to <build>/playthrough-shots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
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
#include "engine/widgets/scroll_area.h"
#include "game/app/ApplicationOwner.h"
#include "game/app/DesktopLaunch.h"
#include "game/base/SoundController.h"
#include "game/base/Utils.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/base/StepText.h"
#include "game/phone/Layer_EnterPassCode.h"
#include "game/phone/Layer_GoogleSearch.h"
#include "game/phone/Layer_ListTwitterTweet.h"
#include "game/platform/AdClient.h"
#include "game/platform/DesktopHostBridge.h"
#include "game/platform/HostBridge.h"
#include "game/platform/NullAdClient.h"
#include "game/screens/Layer_Caution.h"
#include "game/state/GameController.h"
#include "game/state/PersistentKeys.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/GameAction.h"
#include "tests/game/story/running_game.h"
#include "tests/game/story/screens_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using screens_test::kDemoPack;
using screens_test::RecordingHost;
const std::string kShots = std::string(HB_BUILD_DIR) + "/playthrough-shots";

// --- the demo's scripts, read the way the game reads them -------------------------------------

struct ScriptRow {
    ActionId kind = ActionId::NoAction;
    int condition = 0;
    std::string name, text, choiceOne, choiceTwo, fileOne, fileTwo, term;
    bool silhouettes = false;
};

// Rows 1.. of the scene's script (index 0 stands for the header: the scene not begun).
std::vector<ScriptRow> readScript(const std::string& scene) {
    std::vector<ScriptRow> rows(1);
    CsvParser parser(",");
    if (!parser.openFile("data/" + scene + "章.csv", "\n")) return rows;
    engine::Retained<GameAction> action(GameAction::create());
    for (size_t r = 1; r < parser.rowCount(); ++r) {
        action->parseDataFromCSV(&parser, static_cast<int>(r));
        rows.push_back({action->getActionId(), action->getConditionId(), action->getCSVName(),
                        action->getText(), action->getChoiceOne(), action->getChoiceTwo(),
                        action->getFileOne(), action->getFileTwo(), action->getDictionaryWord(),
                        !action->getSilhouetteOne().empty()});
    }
    return rows;
}

// The chapter table's two caption lines for a scene ("プロローグ" stands for the prologue).
std::pair<std::string, std::string> cardLines(const std::string& scene) {
    CsvParser parser(",");
    if (!parser.openFile("chapter_name.csv", "\n")) return {};
    const int row = parser.findColsData(0, scene == "0" ? "プロローグ" : scene);
    if (row < 1) return {};
    return {std::string(parser.getData(row, 1)), std::string(parser.getData(row, 2))};
}

// What a player sees for a story text: every "ヒカル" written as the name the player chose.
std::string named(std::string text) {
    const std::string hero = "ヒカル";
    const std::string name = GameController::getInstance().getUserName();
    for (size_t at = text.find(hero); at != std::string::npos;
         at = text.find(hero, at + name.size())) {
        text.replace(at, hero.size(), name);
    }
    return text;
}
// A speaker's name is replaced only when it is exactly the hero's.
std::string namedSpeaker(const std::string& speaker) {
    return speaker == "ヒカル" ? GameController::getInstance().getUserName() : speaker;
}

bool isVeilKind(ActionId kind) {
    const int k = static_cast<int>(kind);
    return kind == ActionId::MaskText || kind == ActionId::MaskNarration || (k >= 15 && k <= 24);
}
bool isColouredVeil(ActionId kind) {
    const int k = static_cast<int>(kind);
    return k >= 15 && k <= 24;
}

// Kinds whose work comes at the black midpoint of a screen change.
bool startsScreenChange(ActionId kind) {
    return kind == ActionId::OpenChat || kind == ActionId::ShowPicture ||
           kind == ActionId::OpenChatList || kind == ActionId::OpenWebSearch ||
           kind == ActionId::PlayAnimation;
}

struct Visit {
    std::string scene;
    int step = 0;
    bool operator==(const Visit&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Visit& v) {
    return out << v.scene << ":" << v.step;
}

// The steps a player goes through in `scene` when every choice takes `pick` (1 or 2), and the
// scene the chapter ends in (a branch that ends the chapter keeps its own id).
struct ChapterRoute {
    std::vector<Visit> visits;
    std::string endScene;
};
ChapterRoute routeThrough(const std::string& scene, int pick) {
    ChapterRoute route{{}, scene};
    const std::vector<ScriptRow> rows = readScript(scene);
    for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
        // A closing row ends the scene on the tap after the row before it; the stored step stays.
        if (rows[r].kind == ActionId::EndOfScene) break;
        // A step followed at once by the next one (condition 3, no screen change to wait for)
        // is passed within the frame that shows it: no frame ever holds it.
        const bool passedAtOnce = r + 1 < static_cast<int>(rows.size()) &&
                                  rows[r + 1].condition == 3 && !startsScreenChange(rows[r].kind);
        if (!passedAtOnce) route.visits.push_back({scene, r});
        if (rows[r].kind != ActionId::Choice) continue;
        const std::string branch = pick == 1 ? rows[r].fileOne : rows[r].fileTwo;
        const std::vector<ScriptRow> branchRows = readScript(branch);
        for (int b = 1; b < static_cast<int>(branchRows.size()); ++b) {
            route.visits.push_back({branch, b});
        }
        const bool rowsFollow = r + 1 < static_cast<int>(rows.size()) &&
                                rows[r + 1].kind != ActionId::NoAction &&
                                rows[r + 1].kind != ActionId::EndOfScene;
        if (!rowsFollow) {
            route.endScene = branch;
            break;
        }
    }
    return route;
}

// --- nodes ------------------------------------------------------------------------------------

// The shown image button whose normal picture is `image` (or starts with it, for a prefix).
engine::ImageButton* shownButton(engine::Node* root, const std::string& image, bool prefix) {
    for (engine::Node* node : engine::descendantsOf(root)) {
        auto* button = dynamic_cast<engine::ImageButton*>(node);
        if (button == nullptr || !button->isShown()) continue;
        const std::string& name = button->normalImage();
        if (prefix ? name.rfind(image, 0) == 0 : name == image) return button;
    }
    return nullptr;
}
std::vector<std::string> labelTexts(engine::Node* root) {
    std::vector<std::string> texts;
    for (engine::Node* node : engine::descendantsOf(root)) {
        if (auto* label = dynamic_cast<engine::Label*>(node)) texts.push_back(label->text());
    }
    return texts;
}
engine::Vec2 worldCentre(engine::Node* node) {
    const engine::Size size = node->contentSize();
    return node->toWorld({size.width / 2, size.height / 2});
}

// What a step left on screen, taken every frame; the last picture before the step is left is the
// one checked.
struct StepView {
    bool textBox = false;
    std::string name;
    std::string talk;
    bool veil = false;
    std::string veilText;
    bool choice = false;
    std::vector<std::string> choiceCaptions;
};

// --- the fixture ------------------------------------------------------------------------------

class Playthrough : public RunningGameTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kDemoPack + "/data"))
            << "the demo pack is built by the target hb_demo_pack";
        ASSERT_FALSE(temp_.path().empty());
        ASSERT_TRUE(engine::PersistentStore::instance().open(storePath()));
        std::filesystem::create_directories(kShots);

        auto ads = std::make_unique<NullAdClient>();
        ads_ = ads.get();
        AdClient::install(std::move(ads));
        HostBridge::install(std::make_unique<RecordingHost>(&reviews_));
        engine::Device::instance().setHeadless(true);
        engine::Device::instance().setUrlOpener([](const std::string&) { return true; });
        engine::FrameCache::instance().clear();
        SoundController::getInstance().stopBackgroundMusic();
        // The scripts are read as the game will find them, also before the program starts.
        engine::ResourceFiles::instance().setRoot(kDemoPack);
        engine::ResourceFiles::instance().setSearchPaths({"res", "fonts", "data", "sounds"});
        makeHarness();
    }

    // The program's own start: entry point, launch over the demo pack, the root scene running.
    void launch() { startProgram(kDemoPack); }

    // Progress as the store holds it (not what a screen remembers).
    Visit stored() {
        auto& store = engine::PersistentStore::instance();
        std::string scene = store.getString(persistent_keys::kCurrentGameScene, "0");
        return {scene, store.getInt(persistent_keys::kStepInScenePrefix + scene, 0)};
    }

    void shot(const std::string& name) {
        if (!takeShots_ || !shotsTaken_.insert(name).second) return;
        const std::string path = kShots + "/" + name + ".png";
        ASSERT_TRUE(harness().screenshot(path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
    }

    // Caution (untouched) to the title screen.
    void reachTitleByWaiting() {
        launch();
        ASSERT_NE(screen("Layer_Caution"), nullptr);
        ASSERT_TRUE(
            waitFor([&] { return screen("Layer_Top") != nullptr && !changeRunning(); }, 8.0));
        closeControlsGuide();
    }

    // Caution to the title the quick way: a tap shows the notice, a second one moves on.
    void reachTitleByTapping() {
        launch();
        ASSERT_NE(screen("Layer_Caution"), nullptr);
        harness().advanceFrames(2);
        harness().tap({375, 667});
        harness().tap({375, 667});
        ASSERT_TRUE(
            waitFor([&] { return screen("Layer_Top") != nullptr && !changeRunning(); }, 2.0));
        closeControlsGuide();
    }


    // Taps the title's start (or continue) button; the story player takes over.
    void tapTitleButton(const std::string& image) {
        engine::ImageButton* button = shownButton(screen("Layer_Top"), image, false);
        ASSERT_NE(button, nullptr) << image;
        harness().tap(worldCentre(button));
        ASSERT_TRUE(waitFor([&] { return player() != nullptr && !changeRunning(); }, 3.0));
        EXPECT_EQ(screen("Layer_Top"), nullptr);
    }

    // A new start, then the title's continue button into `scene` before its first step.
    void continueAtTheStartOf(const std::string& scene) {
        game().setCurrentGameScene(scene);
        game().setCurrentGameStepInScene(0, scene);
        game().setShowContinueGame(true);
        reachTitleByTapping();
        tapTitleButton("btn_top_continue.png");
    }

    StepView look(Layer_GamePlay* play) const {
        StepView view;
        engine::Node* box = play->findChild(Layer_GamePlay::kTagTextBox);
        view.textBox = box != nullptr && box->isShown();
        if (view.textBox && play->nameLabel != nullptr && play->nameLabel->isShown()) {
            view.name = play->nameLabel->text();
        }
        if (view.textBox && play->textScrollView != nullptr) {
            const auto texts = labelTexts(play->textScrollView);
            if (!texts.empty()) view.talk = texts.front();
        }
        if (auto* mask = dynamic_cast<Layer_Mask*>(play->findChild(Layer_GamePlay::kTagMask))) {
            view.veil = true;
            if (mask->textLabel() != nullptr) view.veilText = mask->textLabel()->text();
        }
        if (engine::Node* overlay = play->findChild(Layer_GamePlay::kTagChoice)) {
            view.choice = true;
            for (engine::Node* node : engine::descendantsOf(overlay)) {
                if (auto* b = dynamic_cast<engine::ImageButton*>(node)) {
                    view.choiceCaptions.push_back(b->titleText());
                }
            }
        }
        return view;
    }

    // What a player must see on a step of this kind.
    static void checkView(const Visit& at, const ScriptRow& row, const StepView& view) {
        SCOPED_TRACE(testing::Message() << "step " << at << " kind " << static_cast<int>(row.kind));
        switch (row.kind) {
            case ActionId::Talk:
                EXPECT_TRUE(view.textBox);
                EXPECT_EQ(view.name, namedSpeaker(row.name));
                EXPECT_EQ(view.talk, named(row.text));
                break;
            case ActionId::CloseMask:
                EXPECT_FALSE(view.veil);
                EXPECT_FALSE(view.textBox);
                break;
            case ActionId::Choice:
                EXPECT_TRUE(view.veil);
                EXPECT_EQ(view.veilText, named(row.text));
                EXPECT_TRUE(view.choice);
                EXPECT_EQ(view.choiceCaptions,
                          (std::vector<std::string>{named(row.choiceOne), named(row.choiceTwo)}));
                break;
            default:
                if (isVeilKind(row.kind)) {
                    EXPECT_TRUE(view.veil);
                    EXPECT_EQ(view.veilText, named(row.text));
                }
                EXPECT_FALSE(view.textBox);
                break;
        }
    }

    // The pause a condition-2 passage makes after `current`, before `next`.
    static double timedPause(const ScriptRow& current, const ScriptRow& next) {
        if (current.kind == ActionId::ChatMessageArrives)
            return Layer_GamePlay::kPauseAfterChatSeconds;
        if (next.kind == ActionId::ChatNotification)
            return Layer_GamePlay::kPauseBeforeNotificationSeconds;
        return Layer_GamePlay::kPauseSeconds;
    }

    // Plays the running chapter to its end-of-chapter screen, every choice taking `pick`, checking
    // each step; returns the steps visited, in order, as the store recorded them.
    std::vector<Visit> playChapter(int pick, std::optional<Visit> stopAt = std::nullopt) {
        std::vector<Visit> visits;
        std::vector<int64_t> arrivals;
        int64_t arrivedAt = harness().frame();  // when the step on screen came
        std::map<std::string, std::vector<ScriptRow>> scripts;
        const auto rowOf = [&](const std::string& scene, int step) -> const ScriptRow* {
            auto [it, added] = scripts.try_emplace(scene);
            if (added) it->second = readScript(scene);
            const auto& rows = it->second;
            return step >= 1 && step < static_cast<int>(rows.size()) ? &rows[step] : nullptr;
        };
        StepView last;
        Visit at = stored();
        const ScriptRow closing{ActionId::EndOfScene, 1, {}, {}, {}, {}, {}, {}, {}};
        const auto leave = [&](const Visit& from) {
            if (const ScriptRow* row = rowOf(from.scene, from.step)) checkView(from, *row, last);
        };

        for (int frame = 0; frame < 600 * kFps; ++frame) {
            if (screen("Layer_EndGameScene") != nullptr && !changeRunning()) {
                leave(at);
                break;
            }
            Layer_GamePlay* play = player();
            if (play == nullptr) {
                harness().advanceFrames(1);
                continue;
            }
            const Visit now = stored();
            if (!(now == at)) {
                leave(at);
                at = now;
                visits.push_back(now);
                arrivals.push_back(harness().frame());
                arrivedAt = harness().frame();
                if (stopAt && now == *stopAt) return visits;
            }
            // After the last row the scene's end hides the talk board: the step was checked before.
            const bool ended =
                play->currentAction && play->currentAction->getActionId() == ActionId::EndOfScene;
            if (!ended) last = look(play);
            const ScriptRow* row = rowOf(at.scene, at.step);
            const ScriptRow* next = rowOf(at.scene, at.step + 1);
            if (next == nullptr) next = &closing;
            const bool settled = !play->isChangeRunningOrWaiting() && !changeRunning();

            if (row != nullptr && row->kind == ActionId::Choice) {
                // The question comes letter by letter, then the buttons slide in.
                engine::ImageButton* button = nullptr;
                if (last.choice && harness().frame() - arrivedAt > 8 * kFps) {
                    for (engine::Node* node :
                         engine::descendantsOf(play->findChild(Layer_GamePlay::kTagChoice))) {
                        if (auto* b = dynamic_cast<engine::ImageButton*>(node);
                            b && b->actionCount() == 0) {
                            if (b->titleText() ==
                                named(pick == 1 ? row->choiceOne : row->choiceTwo))
                                button = b;
                        }
                    }
                }
                if (button != nullptr && settled) {
                    shot("choice");
                    harness().tap({375, 300});  // around the buttons: nothing happens
                    EXPECT_TRUE(stored() == at)
                        << "a tap beside the choice buttons moved the story";
                    harness().tap(worldCentre(button));
                } else {
                    harness().advanceFrames(1);
                }
                continue;
            }
            if (next->condition == 2 && harness().frame() == arrivedAt + kFps / 2) {
                harness().tap({375, 1000});  // half-way through a timed pause: the tap does nothing
                EXPECT_TRUE(stored() == at) << "a tap cut the timed pause short";
                continue;
            }
            const bool tapPassage = next->condition == 1 || next->condition == 4;
            if (!tapPassage || !settled) {
                harness().advanceFrames(1);
                continue;
            }
            if (Utils::getInstance().isRunningActionText()) {
                harness().tap({375, 1000});  // the text comes whole; the story stays
                EXPECT_TRUE(stored() == at) << "the tap that completed the text also moved on";
                continue;
            }
            // The step is whole on screen: a picture of each kind of screen, then on.
            const bool cardGone = play->findChild(Layer_GamePlay::kTagTitleCard) == nullptr;
            if (row != nullptr && row->kind == ActionId::Talk && cardGone) {
                shot(row->silhouettes ? "talk_silhouette" : "talk");
            }
            if (row != nullptr && isColouredVeil(row->kind) && cardGone) shot("veil_coloured");
            if (row == nullptr && play->findChild(Layer_GamePlay::kTagTitleCard))
                shot("title_card");
            if (row != nullptr && row->kind == ActionId::ChatNotification)
                shot("chat_notification");
            harness().tap({375, 1000});
        }
        EXPECT_NE(screen("Layer_EndGameScene"), nullptr)
            << "the chapter did not end; last step " << at;

        // Timed passages keep their time: condition 2 its pause, condition 3 at once (0.6 s while
        // a screen change runs).
        for (size_t i = 0; i + 1 < visits.size(); ++i) {
            const ScriptRow* from = rowOf(visits[i].scene, visits[i].step);
            const ScriptRow* to = rowOf(visits[i + 1].scene, visits[i + 1].step);
            if (from == nullptr || to == nullptr || !(visits[i + 1].scene == visits[i].scene))
                continue;
            const double took = static_cast<double>(arrivals[i + 1] - arrivals[i]) / kFps;
            SCOPED_TRACE(testing::Message() << visits[i] << " -> " << visits[i + 1]);
            if (to->condition == 2) {
                EXPECT_NEAR(took, timedPause(*from, *to), 2.5 / kFps);
            }
            if (to->condition == 3) {
                EXPECT_LE(took, Layer_GamePlay::kImmediateAfterChangeSeconds + 2.5 / kFps);
            }
        }
        return visits;
    }

    // The end-of-chapter screen's main-story button leads to the next chapter's first step.
    void startNextMainChapter() {
        const std::string next = game().getNextGameScene();
        ASSERT_FALSE(next.empty());
        // Chapters 1 and 2 start at once; every later one may be preceded by an advertisement.
        const int asksBefore = interstitialAsks();
        const bool withAd = next != "1" && next != "2";
        char picture[32];
        std::snprintf(picture, sizeof picture, "btn_main_%02d.png", std::stoi(next));
        engine::ImageButton* button = shownButton(screen("Layer_EndGameScene"), picture, false);
        ASSERT_NE(button, nullptr) << "no " << picture << " on the end-of-chapter screen";
        harness().tap(worldCentre(button));
        ASSERT_TRUE(waitFor([&] { return player() != nullptr && !changeRunning(); }, 3.0));
        EXPECT_EQ(screen("Layer_EndGameScene"), nullptr);
        EXPECT_EQ(stored(), (Visit{next, 0}));
        EXPECT_EQ(interstitialAsks() - asksBefore, withAd ? 1 : 0) << "starting chapter " << next;
        EXPECT_FALSE(game().needShowInterstitialAd());
        checkTitleCard(next);
    }

    void checkTitleCard(const std::string& scene) {
        engine::Node* card = player()->findChild(Layer_GamePlay::kTagTitleCard);
        ASSERT_NE(card, nullptr) << "no title card for scene " << scene;
        const auto [upper, title] = cardLines(scene);
        EXPECT_FALSE(title.empty()) << "the chapter table has no line for scene " << scene;
        EXPECT_EQ(labelTexts(card), (std::vector<std::string>{upper, title}));
    }

    // Reaches the scene's first step from its title card, by the first row's condition.
    void reachFirstStep(const std::string& scene) {
        const std::vector<ScriptRow> rows = readScript(scene);
        ASSERT_GT(rows.size(), 1u);
        if (rows[1].condition == 1 || rows[1].condition == 4) {
            ASSERT_TRUE(waitFor([&] { return !player()->isChangeRunningOrWaiting(); }, 2.0));
            harness().tap({375, 1000});
        }
        ASSERT_TRUE(waitFor([&] { return stored() == Visit{scene, 1}; }, 3.0));
        harness().advanceSeconds(1.0);
        EXPECT_EQ(player()->findChild(Layer_GamePlay::kTagTitleCard), nullptr);
        if (isVeilKind(rows[1].kind)) {
            while (Utils::getInstance().isRunningActionText()) harness().advanceFrames(1);
        }
        checkView({scene, 1}, rows[1], look(player()));
    }

    std::string storePath() const { return temp_.file("store.sqlite3"); }

    // How often the interstitial advertisement was asked for.
    int interstitialAsks() const {
        int asks = 0;
        for (const auto& call : ads_->calls()) {
            asks += call == NullAdClient::Call{"isAvailable", "interstitial_ad"};
        }
        return asks;
    }

    NullAdClient* ads_ = nullptr;
    int reviews_ = 0;
    bool takeShots_ = false;  // only the walk from the start writes pictures

  private:
    TempFolder temp_{"hb_playthrough"};
    std::set<std::string> shotsTaken_;
};

// --- the walk ---------------------------------------------------------------------------------

TEST_F(Playthrough, CautionMovesOnToTheTitleByItselfAfterFiveSeconds) {
    launch();
    ASSERT_NE(screen("Layer_Caution"), nullptr);
    const auto notice = [&] {
        engine::Node* caution = screen("Layer_Caution");
        return caution != nullptr && caution->findChild(Layer_Caution::kTagCautionImage) != nullptr;
    };
    harness().advanceSeconds(2.4);
    EXPECT_FALSE(notice());
    harness().advanceSeconds(0.2);
    EXPECT_TRUE(notice());
    harness().advanceSeconds(2.3);  // 4.9 s: the notice, no change yet
    EXPECT_FALSE(changeRunning());
    harness().advanceSeconds(0.2);
    EXPECT_TRUE(changeRunning());
    harness().advanceSeconds(0.5);
    EXPECT_EQ(screen("Layer_Caution"), nullptr);
    ASSERT_NE(screen("Layer_Top"), nullptr);
    EXPECT_EQ(screen("Layer_Top")->zOrder(), 2);
    // a fresh install: the large start button, no continue button
    EXPECT_NE(shownButton(screen("Layer_Top"), "btn_top_start.png", false), nullptr);
    EXPECT_EQ(shownButton(screen("Layer_Top"), "btn_top_continue.png", false), nullptr);
}

TEST_F(Playthrough, TwoTapsOnTheCautionReachTheTitleAtOnce) {
    launch();
    harness().advanceSeconds(0.3);
    harness().tap({375, 667});
    ASSERT_NE(screen("Layer_Caution")->findChild(Layer_Caution::kTagCautionImage), nullptr);
    harness().tap({375, 667});
    harness().tap({375, 667});
    harness().advanceSeconds(0.6);
    EXPECT_NE(screen("Layer_Top"), nullptr);
    EXPECT_EQ(screen("Layer_Caution"), nullptr);
    harness().advanceSeconds(2.0);            // the notice's own timer starts no second change
    EXPECT_EQ(root_->children().size(), 3u);  // the background, the title and the save notice
}

TEST_F(Playthrough, FromTheStartThroughBothKindsOfChoiceToTheFourthChapter) {
    takeShots_ = true;
    reachTitleByWaiting();
    shot("title");
    tapTitleButton("btn_top_start.png");
    EXPECT_EQ(stored(), (Visit{"0", 0}));
    EXPECT_EQ(player()->zOrder(), Layer_GamePlay::kZInRootScene);
    checkTitleCard("0");
    EXPECT_TRUE(game().isShowContinueGame());

    // The prologue, chapter 1, chapter 2 (its first choice returns into the chapter) and chapter
    // 3 (its second choice is its last step: the branch ends the chapter).
    const std::vector<std::pair<std::string, int>> chapters = {
        {"0", 1}, {"1", 1}, {"2", 1}, {"3", 2}};
    std::set<std::string> terms;  // the dictionary terms of every step read
    for (size_t i = 0; i < chapters.size(); ++i) {
        const auto& [scene, pick] = chapters[i];
        SCOPED_TRACE("chapter " + scene);
        const ChapterRoute route = routeThrough(scene, pick);
        EXPECT_EQ(playChapter(pick), route.visits);
        for (const Visit& v : route.visits) {
            if (std::string term = readScript(v.scene)[v.step].term; !term.empty())
                terms.insert(term);
        }
        ASSERT_NE(screen("Layer_EndGameScene"), nullptr);
        EXPECT_EQ(stored().scene, route.endScene);
        EXPECT_FALSE(game().needBackToMainChapter());
        shot("end_of_chapter");
        if (i + 1 < chapters.size()) startNextMainChapter();
    }
    EXPECT_EQ(stored(), (Visit{"3B", 2}));  // the branch's last row stays stored
    EXPECT_EQ(game().getMaxSceneInMainStory(), 4);
    EXPECT_EQ(reviews_, 1);  // asked after chapter 3's branch, not before
    EXPECT_EQ(game().getNumberDictionaryActivated(), static_cast<int>(terms.size()));
    startNextMainChapter();
    reachFirstStep("4");
    shot("veil_coloured");
}

// The other way of each choice, entered through the title's continue button.
TEST_F(Playthrough, EveryChoiceOfTheDemoBothWays) {
    struct Case {
        std::string scene;
        int pick;
    };
    const std::vector<Case> cases = {{"2", 2}, {"3", 1}, {"4", 1}, {"4", 2}};
    game().setUserName("ミナト");  // every talk step and veil shows the chosen name
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.scene << " choice " << c.pick);
        game().setCurrentGameScene(c.scene);
        game().setCurrentGameStepInScene(0, c.scene);
        game().setShowContinueGame(true);
        reachTitleByTapping();
        tapTitleButton("btn_top_continue.png");
        const ChapterRoute route = routeThrough(c.scene, c.pick);
        EXPECT_EQ(playChapter(c.pick), route.visits);
        EXPECT_EQ(stored().scene, route.endScene);
        installApplication(nullptr);  // the next case starts the program again
    }
}

// Quitting inside a branch and continuing later: the branch's step comes again, and its end
// still leads back into the chapter at the row after the choice.
TEST_F(Playthrough, ContinuingInsideABranchReturnsToTheChapterAfterIt) {
    game().setCurrentGameScene("2");
    game().setCurrentGameStepInScene(0, "2");
    game().setShowContinueGame(true);
    reachTitleByTapping();
    tapTitleButton("btn_top_continue.png");
    const ChapterRoute route = routeThrough("2", 1);
    const auto inBranch = std::find_if(route.visits.begin(), route.visits.end(),
                                       [](const Visit& v) { return v.scene == "2A"; });
    ASSERT_NE(inBranch, route.visits.end());
    const std::vector<Visit> before(route.visits.begin(), inBranch + 1);
    EXPECT_EQ(playChapter(1, *inBranch), before);
    EXPECT_TRUE(game().needBackToMainChapter());

    installApplication(nullptr);  // the program ends; the store stays
    engine::PersistentStore::instance().close();
    ASSERT_TRUE(engine::PersistentStore::instance().open(storePath()));
    reachTitleByTapping();
    tapTitleButton("btn_top_continue.png");
    EXPECT_EQ(stored(), *inBranch);
    EXPECT_EQ(player()->findChild(Layer_GamePlay::kTagTitleCard), nullptr)
        << "a scene already begun shows no title card";
    const std::vector<Visit> after(inBranch + 1, route.visits.end());
    EXPECT_EQ(playChapter(1), after);
    EXPECT_EQ(stored().scene, "2");
    EXPECT_FALSE(game().needBackToMainChapter());
}

// The phone apps, the chat notification and the animations that the demo's first chapters open:
// each step shows its app in the tree dump, and a picture of it goes to the shots folder.
TEST_F(Playthrough, AppStepsOfTheDemoShowTheirApp) {
    // What the tree shows for each kind: the app layer's type, the banner's picture, the
    // animation's frames, the home screen of the timeline jump.
    const std::map<ActionId, std::string> shown = {
        {ActionId::OpenChat, "Layer_LineMessageDetail"},
        {ActionId::ChatMessageArrives, "Layer_LineMessageDetail"},
        {ActionId::ChatNotification, "\"bg_pushtext.png\""},
        {ActionId::OpenChatList, "Layer_ListLineMessage"},
        {ActionId::OpenTimelineWithSplash, "Layer_SelectApp"},
        {ActionId::OpenTimeline, "Layer_SelectApp"},
        {ActionId::PlayAnimation, "Sprite tag=124"},
        {ActionId::OpenWebSearch, "Layer_GoogleSearch"},
    };
    std::filesystem::create_directories(kShots);
    for (const std::string scene : {"0", "1", "2", "3"}) {
        SCOPED_TRACE("chapter " + scene);
        const std::vector<ScriptRow> rows = readScript(scene);
        continueAtTheStartOf(scene);
        for (int k = 1; k < static_cast<int>(rows.size()); ++k) {
            const ActionId kind = rows[k].kind;
            if (shown.count(kind) == 0) continue;
            playChapter(1, Visit{scene, k});
            ASSERT_EQ(stored(), (Visit{scene, k}));
            harness().advanceSeconds(1.2);  // the app's opening change and animation
            ASSERT_EQ(stored(), (Visit{scene, k}));
            const std::string name = scene + ":" + std::to_string(k) + " (kind " +
                                     std::to_string(static_cast<int>(kind)) + ")";
            EXPECT_NE(harness().dumpTree().find(shown.at(kind)), std::string::npos)
                << name << " does not show " << shown.at(kind);
            const std::string path =
                kShots + "/app_" + scene + "_" + std::to_string(k) + ".png";
            ASSERT_TRUE(harness().screenshot(path)) << path;
            EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
        }
        installApplication(nullptr);
    }
}

// While the step before an app step is on screen, the app's pictures are already decoded or on
// their way (on the workers), so the app's first frame at the change's black midpoint does not
// decode them on the spot.
TEST_F(Playthrough, AppPicturesAreDecodedAheadOfTheirStep) {
    const std::map<ActionId, std::vector<std::string>> pictures = {
        {ActionId::OpenChat, {"bg_line.png", "icon_line_back.png"}},
        {ActionId::ChatMessageArrives, {"bg_line.png"}},
        {ActionId::OpenTimelineWithSplash, {"bg_home.png", "icon_ins_back.png"}},
        {ActionId::OpenTimeline, {"bg_home.png", "icon_ins_back.png"}},
        {ActionId::OpenWebSearch, {"img_webheader.png"}},
        {ActionId::PlayAnimation, {"gif_rain1.png", "gif_rain6.png"}},
    };
    int checked = 0;
    for (const std::string scene : {"0", "1", "2", "3"}) {
        SCOPED_TRACE("chapter " + scene);
        const std::vector<ScriptRow> rows = readScript(scene);
        continueAtTheStartOf(scene);
        for (int k = 2; k < static_cast<int>(rows.size()); ++k) {
            auto wanted = pictures.find(rows[k].kind);
            if (wanted == pictures.end() || rows[k - 1].kind == rows[k].kind) continue;
            playChapter(1, Visit{scene, k - 1});
            ASSERT_EQ(stored(), (Visit{scene, k - 1}));
            for (const std::string& name : wanted->second) {
                auto frame = engine::FrameCache::instance().find(name);
                ASSERT_TRUE(frame) << name;
                EXPECT_TRUE(frame->texture()->isDecodedOrOnItsWay())
                    << name << " is not decoded ahead of step " << scene << ":" << k;
                ++checked;
            }
        }
        installApplication(nullptr);
    }
    EXPECT_GE(checked, 6) << "the demo's first chapters open every kind of app";
}

}  // namespace

// The passcode lock: the demo's first step whose passage is the lock (chapter 5) shows the lock
// on a tap, and typing the phone's code on its keys takes the story exactly one step on.
TEST_F(Playthrough, ThePasscodeStepOfTheDemoCanBePassed) {
    std::optional<Visit> locked;
    for (const std::string scene : {"5", "6", "7", "8", "9", "10"}) {
        const std::vector<ScriptRow> rows = readScript(scene);
        for (int k = 2; k < static_cast<int>(rows.size()) && !locked; ++k) {
            if (rows[k].condition == 6) locked = Visit{scene, k};
        }
        if (locked) break;
    }
    ASSERT_TRUE(locked.has_value()) << "the demo has no passcode step any more";
    game().setCurrentGameScene(locked->scene);
    game().setCurrentGameStepInScene(locked->step - 1, locked->scene);
    game().setShowContinueGame(true);
    reachTitleByTapping();
    tapTitleButton("btn_top_continue.png");
    ASSERT_TRUE(waitFor([&] { return !player()->isChangeRunningOrWaiting(); }, 2.0));
    const auto findLock = [&]() -> engine::Node* {
        for (engine::Node* child : player()->children()) {
            if (child->typeName() == "Layer_EnterPassCode") return child;
        }
        return nullptr;
    };
    // The first tap may only complete the text; the lock then comes after the screen change.
    for (int tap = 0; tap < 3 && findLock() == nullptr; ++tap) {
        harness().tap({375, 1000});
        harness().advanceSeconds(1.2);
    }
    engine::Node* lock = findLock();
    ASSERT_NE(lock, nullptr) << "at " << Visit{locked->scene, locked->step - 1}
                             << " taps never show the passcode lock";
    EXPECT_EQ(lock->zOrder(), Layer_GamePlay::kZOverlay);
    ASSERT_EQ(stored(), (Visit{locked->scene, locked->step - 1})) << "the story passed the lock";

    for (char digit : game().getPasscode()) {
        engine::Node* key = nullptr;
        for (engine::Node* child : lock->children()) {
            auto* button = dynamic_cast<engine::ImageButton*>(child);
            if (button && button->actionTag() == digit - '0') key = button;
        }
        ASSERT_NE(key, nullptr) << "no key " << digit;
        harness().tap(lock->toWorld(key->position()));
    }
    harness().advanceSeconds(0.6);
    EXPECT_EQ(stored(), *locked) << "the code takes the story exactly one step on";
    EXPECT_EQ(findLock(), nullptr) << "the lock goes once the code is right";
}

namespace {

// The shown label below `root` with exactly this text (a text menu's entry, a button's title).
engine::Node* shownLabel(engine::Node* root, const std::string& text) {
    for (engine::Node* node : engine::descendantsOf(root)) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (label != nullptr && label->isShown() && label->text() == text) return label;
    }
    return nullptr;
}
engine::Node* childNamed(engine::Node* parent, const std::string& type) {
    if (parent == nullptr) return nullptr;
    for (engine::Node* child : parent->children()) {
        if (child->typeName() == type) return child;
    }
    return nullptr;
}

}  // namespace

// Every reading menu opens from each of its openers in the demo — the title's settings,
// profiles and dictionary, the story's dictionary, backlog and pause menu (settings and
// dictionary), the veil's backlog and the passcode lock's hint — and closes back to where the
// player was, with a picture of each.
TEST_F(Playthrough, EveryReadingMenuOpensFromItsOpenersAndClosesBack) {
    takeShots_ = true;
    const auto tapOn = [&](engine::Node* node) {
        ASSERT_NE(node, nullptr);
        harness().tap(worldCentre(node));
    };
    const auto settle = [&](double seconds) { harness().advanceSeconds(seconds); };

    // --- over the title: settings (with the name dialog), profiles, dictionary ---------------
    game().setCurrentGameScene("1");
    game().setCurrentGameStepInScene(2, "1");
    game().setShowContinueGame(true);
    reachTitleByTapping();
    engine::Node* top = screen("Layer_Top");
    tapOn(shownLabel(top, "設定"));
    settle(1.2);
    engine::Node* settings = childNamed(top, "Layer_Setting");
    ASSERT_NE(settings, nullptr) << "the title's 設定 opens the settings";
    shot("menu_title_settings");
    tapOn(shownLabel(settings, "主人公の名前を変更"));
    settle(1.0);
    engine::Node* dialog = childNamed(settings, "Layer_ChangeName");
    ASSERT_NE(dialog, nullptr);
    shot("menu_title_settings_name");
    tapOn(shownButton(dialog, "btn_popupclose.png", false));
    EXPECT_EQ(childNamed(settings, "Layer_ChangeName"), nullptr);
    tapOn(shownButton(settings, "btn_back.png", false));
    settle(1.1);
    EXPECT_EQ(childNamed(top, "Layer_Setting"), nullptr);
    ASSERT_EQ(screen("Layer_Top"), top);

    tapOn(shownButton(top, "btn_top_profiel.png", false));
    settle(3.2);
    engine::Node* profiles = top->findChild(117);
    ASSERT_NE(profiles, nullptr) << "the title's profile button opens the profiles";
    shot("menu_title_profiles");
    tapOn(shownButton(profiles, "btn_back.png", false));
    settle(1.1);
    EXPECT_EQ(top->findChild(117), nullptr);

    tapOn(shownLabel(top, "用語辞典"));
    ASSERT_FALSE(engine::Device::instance().record().messageBoxes.empty());
    EXPECT_EQ(engine::Device::instance().record().messageBoxes.back().message,
              "ストーリーを読み進めると追加されます。");
    EXPECT_EQ(childNamed(top, "Layer_Dictionary"), nullptr);

    // --- in the story: the term found at step 3 shows the dictionary button -------------------
    tapTitleButton("btn_top_continue.png");
    Layer_GamePlay* play = player();
    harness().tap({375, 1000});  // the text of step 2 whole
    harness().tap({375, 1000});  // on to step 3, which unlocks its term
    settle(0.5);
    ASSERT_EQ(stored(), (Visit{"1", 3}));
    ASSERT_TRUE(play->dictionaryButton->isShown());
    tapOn(play->dictionaryButton);
    engine::Node* dictionary = childNamed(play, "Layer_Dictionary");
    ASSERT_NE(dictionary, nullptr) << "the story's dictionary button opens the dictionary";
    settle(1.0);
    shot("menu_story_dictionary");
    tapOn(shownButton(dictionary, "btn_popupclose.png", false));
    EXPECT_EQ(childNamed(play, "Layer_Dictionary"), nullptr);

    // The pause menu's settings and dictionary, each in the menu's place.
    if (Utils::getInstance().isRunningActionText()) harness().tap({375, 1000});
    const std::string storyMusic = SoundController::getInstance().currentBGMFile();
    tapOn(play->findChild(Layer_GamePlay::kTagPauseButton));
    settle(1.0);
    tapOn(shownLabel(childNamed(play, "Layer_PauseGame"), "設定"));
    settings = childNamed(play, "Layer_Setting");
    ASSERT_NE(settings, nullptr) << "the pause menu's 設定 opens the settings";
    settle(1.0);
    shot("menu_pause_settings");
    tapOn(shownButton(settings, "btn_back.png", false));
    settle(1.1);
    EXPECT_EQ(childNamed(play, "Layer_Setting"), nullptr);
    EXPECT_EQ(SoundController::getInstance().currentBGMFile(), storyMusic);

    tapOn(play->findChild(Layer_GamePlay::kTagPauseButton));
    settle(1.0);
    tapOn(shownLabel(childNamed(play, "Layer_PauseGame"), "用語\n辞典"));
    dictionary = childNamed(play, "Layer_Dictionary");
    ASSERT_NE(dictionary, nullptr) << "the pause menu's dictionary button opens the dictionary";
    settle(1.0);
    shot("menu_pause_dictionary");
    tapOn(shownButton(dictionary, "btn_popupclose.png", false));
    EXPECT_EQ(childNamed(play, "Layer_Dictionary"), nullptr);

    // The backlog from the story's button: a tap closes it.
    tapOn(play->findChild(Layer_GamePlay::kTagLogButton));
    ASSERT_NE(childNamed(play, "Layer_Log"), nullptr) << "the story's ログ opens the backlog";
    settle(0.2);
    shot("menu_story_backlog");
    harness().tap({375, 700});
    EXPECT_EQ(childNamed(play, "Layer_Log"), nullptr);
    EXPECT_EQ(stored(), (Visit{"1", 3})) << "no tap on a menu reached the story";
    installApplication(nullptr);

    // --- the veil's backlog: the prologue's veil text at step 6 -------------------------------
    game().setCurrentGameScene("0");
    game().setCurrentGameStepInScene(6, "0");
    reachTitleByTapping();
    tapTitleButton("btn_top_continue.png");
    play = player();
    settle(1.5);
    engine::Node* veil = play->findChild(Layer_GamePlay::kTagMask);
    ASSERT_NE(veil, nullptr);
    tapOn(veil->findChild(Layer_GamePlay::kTagLogButton));
    ASSERT_NE(childNamed(play, "Layer_Log"), nullptr) << "the veil's ログ opens the backlog";
    settle(0.2);
    shot("menu_veil_backlog");
    harness().tap({375, 700});
    EXPECT_EQ(childNamed(play, "Layer_Log"), nullptr);
    EXPECT_EQ(stored(), (Visit{"0", 6}));
    installApplication(nullptr);

    // --- the passcode lock's hint, and back to the lock with the digits typed ------------------
    std::optional<Visit> locked;
    for (const std::string scene : {"5", "6", "7", "8", "9", "10"}) {
        const std::vector<ScriptRow> rows = readScript(scene);
        for (int k = 2; k < static_cast<int>(rows.size()) && !locked; ++k) {
            if (rows[k].condition == 6) locked = Visit{scene, k};
        }
        if (locked) break;
    }
    ASSERT_TRUE(locked.has_value());
    game().setCurrentGameScene(locked->scene);
    game().setCurrentGameStepInScene(locked->step - 1, locked->scene);
    reachTitleByTapping();
    tapTitleButton("btn_top_continue.png");
    play = player();
    engine::Node* lock = nullptr;
    for (int tap = 0; tap < 3 && lock == nullptr; ++tap) {
        harness().tap({375, 1000});
        settle(1.2);
        lock = childNamed(play, "Layer_EnterPassCode");
    }
    ASSERT_NE(lock, nullptr);
    auto* passcode = static_cast<Layer_EnterPassCode*>(lock);
    const std::string code = game().getPasscode();
    for (char digit : code.substr(0, 2)) {
        for (engine::Node* child : lock->children()) {
            auto* key = dynamic_cast<engine::ImageButton*>(child);
            if (key && key->actionTag() == digit - '0') harness().tap(worldCentre(key));
        }
    }
    ASSERT_EQ(passcode->entry(), code.substr(0, 2));
    const std::string lockMusic = SoundController::getInstance().currentBGMFile();
    tapOn(shownLabel(lock, "ヒント"));
    settle(3.2);
    profiles = lock->findChild(117);
    ASSERT_NE(profiles, nullptr) << "the lock's hint opens the profiles";
    shot("menu_lock_profiles");
    tapOn(shownButton(profiles, "btn_back.png", false));
    settle(1.1);
    EXPECT_EQ(lock->findChild(117), nullptr);
    EXPECT_EQ(childNamed(play, "Layer_EnterPassCode"), lock) << "back on the lock";
    EXPECT_EQ(passcode->entry(), code.substr(0, 2)) << "with the digits typed before";
    EXPECT_EQ(SoundController::getInstance().currentBGMFile(), lockMusic)
        << "the story's music comes back after the profiles' menu music";
    shot("menu_lock_after_hint");
}

// The demo's timeline and web search steps, each continued from the title: the timeline opens
// over the home screen with the posts its text names and the search plays its query; once they
// let taps through, a tap takes the story one step on.
TEST_F(Playthrough, TheTimelineAndSearchStepsOfTheDemoShowTheirApps) {
    const std::set<ActionId> kinds = {ActionId::OpenTimelineWithSplash, ActionId::OpenTimeline,
                                      ActionId::OpenWebSearch};
    int seen = 0;
    for (const std::string scene : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}) {
        const std::vector<ScriptRow> rows = readScript(scene);
        for (int k = 1; k < static_cast<int>(rows.size()); ++k) {
            if (kinds.count(rows[k].kind) == 0) continue;
            SCOPED_TRACE(testing::Message() << "step " << (Visit{scene, k}));
            ++seen;
            game().setCurrentGameScene(scene);
            game().setCurrentGameStepInScene(k, scene);
            game().setShowContinueGame(true);
            reachTitleByTapping();
            tapTitleButton("btn_top_continue.png");
            const auto app = [&] { return player()->findChild(Layer_GamePlay::kTagAppLayer); };
            ASSERT_TRUE(waitFor([&] { return app() != nullptr; }, 2.0)) << "no app opens";
            if (rows[k].kind == ActionId::OpenWebSearch) {
                auto* page = dynamic_cast<Layer_GoogleSearch*>(app());
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(page->queryLabel()->text(), named(rows[k].text));
                EXPECT_NE(page->result()->frame(), nullptr) << "the result picture is drawn";
                ASSERT_TRUE(waitFor([&] { return !page->isSwallowingTouches(); }, 4.0));
                shot("web_search_result");
            } else {
                auto* timeline = dynamic_cast<Layer_ListTwitterTweet*>(app());
                ASSERT_NE(timeline, nullptr);
                const TimelineRows asked = timelineRowsOf(rows[k].text);
                EXPECT_EQ(timeline->posts().size(),
                          static_cast<size_t>(asked.last - asked.first + 1));
                for (const auto& post : timeline->posts()) {
                    EXPECT_FALSE(post->getUserName().empty()) << "every post is in the table";
                }
                ASSERT_TRUE(waitFor([&] { return !timeline->isSwallowingTouches(); }, 3.5));
                // The jump is over; a timed pause of the next step may still be running.
                ASSERT_TRUE(waitFor([&] { return !player()->isJumpRunning(); }, 1.0));
                shot("timeline");
            }
            ASSERT_EQ(stored(), (Visit{scene, k}));
            if (k + 1 < static_cast<int>(rows.size()) && rows[k + 1].condition == 1) {
                harness().tap({375, 1000});
                EXPECT_EQ(stored(), (Visit{scene, k + 1})) << "a tap moves the story on";
            }
            installApplication(nullptr);
        }
    }
    EXPECT_GE(seen, 3) << "the demo has a splash timeline, a plain one and a web search";
}
