// Shared set-up of the story player's tests: a headless stage on a virtual clock with an empty
// root scene, a fresh store per test, scene scripts and the chapter table written by each test
// into its own folder (searched first), and the demo pack's sheets, fonts and particle after it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/harness/harness.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/resource_files.h"
#include "engine/services/audio_player.h"
#include "engine/services/device.h"
#include "engine/services/persistent_store.h"
#include "game/base/SoundController.h"
#include "game/base/Utils.h"
#include "game/state/EntryInterstitial.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/state/GameController.h"
#include "tests/support/temp_folder.h"

namespace story_test {

// HB_BUILD_DIR must come from the build as a string literal. SetUp stops the test when the res
// folder under this path is missing.
inline const std::string kDemoPack = std::string(HB_BUILD_DIR) + "/content/demo";

// One row of a scene script; the fields a test leaves out are empty.
struct Row {
    // A row that gives only its text is of kind 8 with condition 1: it shows the text and waits
    // for a tap. Tests use designated initialisers, which must keep the order of these fields, so
    // moving one breaks their compilation.
    int action = 8;
    int condition = 1;
    std::string text = {};
    std::string name = {};
    std::string silhouetteOne = {}, silhouetteTwo = {};
    std::string bgm = {}, se = {}, image = {};
    std::string choiceOne = {}, choiceTwo = {}, fileOne = {}, fileTwo = {};
    std::string dictionary = {};
};

// Makes one CSV cell. Text without a comma, quote or line feed passes unchanged; otherwise it is
// wrapped in quotes and each inner quote is doubled, so a"b becomes "a""b".
inline std::string quoted(const std::string& cell) {
    if (cell.find_first_of(",\"\n") == std::string::npos) return cell;
    std::string out = "\"";
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

class StoryTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kDemoPack + "/res"))
            << "the demo pack is built by the target hb_demo_pack";
        ASSERT_FALSE(dir_.empty()) << "no temporary folder";
        std::filesystem::create_directories(dir_ / "data");
        ASSERT_TRUE(engine::PersistentStore::instance().open(storePath()));

        auto& files = engine::ResourceFiles::instance();
        files.setRoot("/");
        files.setSearchPaths({dir_.string(), kDemoPack + "/res", kDemoPack});
        Utils::loadUpSpriteFrameCached("novel_common_0001.plist");
        Utils::loadUpSpriteFrameCached("novel_common_0002.plist");
        engine::Device::instance().setHeadless(true);
        SoundController::getInstance().stopBackgroundMusic();
        engine::AudioPlayer::instance().clearRecord();
        Layer_GamePlay::setAfterProgressWriteHook(nullptr);
        entry_interstitial::take();  // no ad claimed by an earlier test

        harness_ = std::make_unique<engine::Harness>();
        root_ = engine::Node::create();
        harness_->runScene(root_);
    }

    void TearDown() override {
        // The stage goes first, while the store is still open for whatever the nodes do as they
        // are destroyed. From here on root_ must not be used.
        harness_.reset();
        Layer_GamePlay::setAfterProgressWriteHook(nullptr);
        engine::PersistentStore::instance().close();
    }

    // --- content --------------------------------------------------------------------------
    void writeScript(const std::string& scene, const std::vector<Row>& rows) {
        // Opening truncates the file, so a second call for the same scene replaces the whole
        // script.
        std::ofstream out(scriptPath(scene), std::ios::binary);
        out << "step,name,text,action,condition,note,silhouette1,silhouette2,bgm,se,note2,image,"
               "note3,choice1,choice2,file1,file2,dictionary\n";
        int step = 1;
        for (const Row& r : rows) {
            // The cells must follow the 18 header columns, not the order of Row's fields; the
            // three empty strings fill the note columns. Steps count from 1, so the third row is
            // step 3, the number storedStep() returns for it.
            const std::vector<std::string> cells = {std::to_string(step++),
                                                    r.name,
                                                    r.text,
                                                    std::to_string(r.action),
                                                    std::to_string(r.condition),
                                                    "",
                                                    r.silhouetteOne,
                                                    r.silhouetteTwo,
                                                    r.bgm,
                                                    r.se,
                                                    "",
                                                    r.image,
                                                    "",
                                                    r.choiceOne,
                                                    r.choiceTwo,
                                                    r.fileOne,
                                                    r.fileTwo,
                                                    r.dictionary};
            for (size_t i = 0; i < cells.size(); ++i) out << (i ? "," : "") << quoted(cells[i]);
            out << "\n";
        }
    }
    std::filesystem::path scriptPath(const std::string& scene) const {
        // Scene "1" gives data/1章.csv in the test's folder.
        return dir_ / "data" / (scene + "章.csv");
    }
    // A data table (chat log, chat users, animations ...) found before the demo pack's.
    void writeDataFile(const std::string& name, const std::string& text) {
        std::ofstream out(dir_ / name, std::ios::binary);
        out << text;
    }
    // The rows are written as they are: the caller quotes the cells and ends the lines.
    void writeChapterTable(const std::string& rowsText) {
        std::ofstream out(dir_ / "chapter_name.csv", std::ios::binary);
        out << "scene,upper,title,picture\n" << rowsText;
    }

    // --- the story ------------------------------------------------------------------------
    static GameController& game() { return GameController::getInstance(); }

    // Stores the scene and step and puts a new story player on the root scene.
    Layer_GamePlay* startStory(const std::string& scene, int step) {
        // Scene and step must be stored before create(), because the new player takes its starting
        // point from the store.
        game().setCurrentGameScene(scene);
        game().setCurrentGameStepInScene(step, scene);
        Layer_GamePlay* play = Layer_GamePlay::create();
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // the player.
        EXPECT_NE(play, nullptr);
        root_->addChild(play, Layer_GamePlay::kZInRootScene);
        harness_->advanceFrames(1);
        return play;
    }

    // Reads the step of whichever scene is current now, so after a change of scene it no longer
    // tells about the old one.
    int storedStep() { return game().getCurrentGameStepInScene(game().getCurrentGameScene()); }

    // A tap on the story, above the text box and away from every button.
    void tapStory() { harness_->tap({375, 1000}); }
    // A tap that also completes a running text first.
    void tapThroughText() {
        // While text is running the first tap only completes it, so two taps are needed; otherwise
        // one is enough.
        if (Utils::getInstance().isRunningActionText()) tapStory();
        tapStory();
    }
    void advance(double seconds) { harness_->advanceSeconds(seconds); }

    engine::Harness& harness() { return *harness_; }
    engine::Node* root() const { return root_; }
    std::string storePath() const { return (dir_ / "store.sqlite3").string(); }
    // The test's own folder, searched first for every resource.
    const std::filesystem::path& folder() const { return dir_; }
    // Reopens the same file, so later reads show what was really saved. A failed ASSERT leaves
    // only this method, not the calling test.
    void restartStore() {
        engine::PersistentStore::instance().close();
        ASSERT_TRUE(engine::PersistentStore::instance().open(storePath()));
    }

    // Looks only at the root's direct children and returns the first whose type name matches
    // exactly, or null.
    engine::Node* screenOfType(const std::string& type) const {
        for (engine::Node* child : root_->children()) {
            if (child->typeName() == type) return child;
        }
        return nullptr;
    }
    int screensOfType(const std::string& type) const {
        int n = 0;
        for (engine::Node* child : root_->children()) n += child->typeName() == type;
        return n;
    }

  private:
    // Must stay above dir_, which is initialised from it. Members are destroyed in reverse order,
    // so the folder also outlasts the harness.
    TempFolder temp_{"hb_story"};
    const std::filesystem::path dir_ = temp_.dir();
    std::unique_ptr<engine::Harness> harness_;
    engine::Node* root_ = nullptr;
};

}  // namespace story_test
