// A pack's own story: its chapter order, the branch rule for every scene its choices name, the
// story reset's key list and the passcode default, from the pack settings and scripts in a folder.
#include <gtest/gtest.h>

#include "engine/resources/resource_files.h"
#include "game/state/ChapterOffers.h"
#include "game/state/GameController.h"
#include "game/state/SceneIds.h"
#include "store_fixture.h"

namespace {

const std::string kScriptHeader =
    "step,name,text,action,condition,note,sil1,sil2,bgm,se,note2,image,note3,choice1,choice2,"
    "file1,file2,word\n";

// A choice row naming two scenes.
std::string choiceRow(const std::string& one, const std::string& two) {
    return "2,,Which way?,9,1,,,,,,,,,Left,Right," + one + "," + two + ",\n";
}

// A pack folder with its settings table and scripts, searched as the game searches a pack.
class PackStory : public FreshStore {
  protected:
    void SetUp() override {
        FreshStore::SetUp();
        std::filesystem::create_directories(pack_.dir() / "data");
        auto& files = engine::ResourceFiles::instance();
        savedRoot_ = files.root();
        files.setRoot(pack_.path());
        files.setSearchPaths({"data"});
    }
    void TearDown() override {
        auto& files = engine::ResourceFiles::instance();
        files.setRoot(savedRoot_);
        files.setSearchPaths({});
        FreshStore::TearDown();
    }
    void writeSettings(const std::string& rows) const {
        pack_.write("data/pack_settings.csv", "setting,values\n" + rows);
    }
    void writeScript(const std::string& scene, const std::string& rows) const {
        pack_.write("data/" + scene + "章.csv", kScriptHeader + "1,,Hello,8,1\n" + rows);
    }

    TempFolder pack_{"hb-pack-story"};
    std::string savedRoot_;
};

TEST_F(PackStory, BranchesAreTheScenesAChoiceNamesWithTheParentsIdAndOneCharacter) {
    writeSettings("main,Story,btn_case,0,1,10\nside,Nora,btn_nora,N,N2\n");
    writeScript("0", "");
    writeScript("1", choiceRow("1a", "10"));  // "10" is a chapter a choice happens to name too
    writeScript("1a", "");
    writeScript("10", "");
    writeScript("N", choiceRow("N2", "Nx"));
    writeScript("N2", "");
    const std::pair<const char*, const char*> parents[] = {
        {"1a", "1"}, {"10", "1"},  // named by 1's choice: both are branches of 1
        {"N2", "N"}, {"Nx", "N"},  // the same in a side story
        {"1b", ""},  {"0a", ""},   // ids of the shape that no choice names
        {"N", ""},   {"", ""},     {"2A", ""},  // the demo's branches belong to the demo
    };
    for (const auto& [scene, parent] : parents) {
        EXPECT_EQ(scene_ids::parentOf(scene), parent) << scene;
    }
    writeScript("1", "");
    EXPECT_EQ(scene_ids::parentOf("10"), "") << "no choice names it any more";
}

TEST_F(PackStory, ChaptersFollowInTheSettingsOrderAndABranchFollowsItsChapter) {
    writeSettings("main,Story,btn_case,P,C1,C2\nside,Nora,btn_nora,N1,N2\nopens,C2,N1\n");
    writeScript("C1", choiceRow("C1a", "C1b"));
    writeScript("C2", choiceRow("C2a", "C2b"));
    const std::pair<const char*, const char*> table[] = {
        {"P", "C1"}, {"C1", "C2"}, {"C2", ""},   {"C1a", "C2"}, {"C1b", "C2"},
        {"C2a", "C2"},  // a branch of a chapter opening a side chapter leads back into it
        {"N1", "N2"}, {"N2", ""},  {"0", "P"},   {"C1c", "P"},  {"1", "P"},
    };
    for (const auto& [scene, next] : table) EXPECT_EQ(scene_ids::nextAfter(scene), next) << scene;

    EXPECT_EQ(GameController::getInstance().getCurrentGameScene(), "P");
    EXPECT_EQ(GameController::getInstance().getNextGameScene(), "C1");
    EXPECT_EQ(scene_ids::allScenes(),
              (std::vector<std::string>{"P", "C1", "C1a", "C1b", "C2", "C2a", "C2b", "N1", "N2"}));
}

TEST_F(PackStory, TheEndOfChapterOffersOnlyWhatThePackHas) {
    writeSettings("main,Story,btn_case,P,C1,C2\nside,Nora,btn_nora,N1,N2\nopens,C2,N1\n"
                  "review_after,C1\nno_interstitial_before,P\n");
    writeScript("C1", choiceRow("C1a", "C1b"));
    const PackSettings s = scene_ids::settings();
    EXPECT_EQ(chapter_offers::nextMainChapterAlone("P", s), 1);
    EXPECT_EQ(chapter_offers::nextMainChapterAlone("C1a", s), 2);
    EXPECT_EQ(chapter_offers::nextMainChapterAlone("C2", s), 0);
    const chapter_offers::SideOffer last = chapter_offers::sideChapterOpenedBy("C2", s);
    EXPECT_EQ(last.scene, "N1");
    EXPECT_EQ(last.picture, "btn_nora_01.png");
    EXPECT_EQ(last.mainBeside, 0) << "C2 is the last main chapter";
    EXPECT_EQ(chapter_offers::sideStorySequelOf("N1", s).scene, "N2");
    EXPECT_EQ(chapter_offers::sideStorySequelOf("N1", s).caption, "Nora");
    EXPECT_EQ(chapter_offers::sideStorySequelOf("N2", s).scene, "");
    EXPECT_EQ(chapter_offers::mainChapterPicture(2, s), "btn_case_02.png");
    EXPECT_TRUE(chapter_offers::asksForReviewAfter("C1b", s));
    EXPECT_FALSE(chapter_offers::asksForReviewAfter("C2", s));
    EXPECT_FALSE(chapter_offers::showsInterstitialBefore("P", s));
    EXPECT_TRUE(chapter_offers::showsInterstitialBefore("C1", s));
}

TEST_F(PackStory, ANewStoryErasesThePacksScenesOnly) {
    writeSettings("main,Story,btn_case,P,C1\n");
    writeScript("C1", choiceRow("C1a", "C1b"));
    auto& game = GameController::getInstance();
    for (const char* scene : {"P", "C1", "C1a", "C1b", "0", "2A"}) game.setCurrentGameStepInScene(4, scene);
    game.resetGameStory();
    for (const char* scene : {"P", "C1", "C1a", "C1b"}) EXPECT_EQ(game.getCurrentGameStepInScene(scene), 0) << scene;
    for (const char* scene : {"0", "2A"}) EXPECT_EQ(game.getCurrentGameStepInScene(scene), 4) << scene;
}

TEST_F(PackStory, ThePasscodeDefaultsToThePacksOwn) {
    auto& game = GameController::getInstance();
    EXPECT_EQ(game.getPasscode(), "4736") << "no settings: the demo's";
    writeSettings("passcode,2580\n");
    EXPECT_EQ(game.getPasscode(), "2580");
    game.setPasscode("1111");
    EXPECT_EQ(game.getPasscode(), "1111") << "a stored code still holds";
}

}  // namespace
