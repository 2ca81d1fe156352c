// GameController over a real store file: defaults, persistence, the derived answers (begin
// scene, next scene), the dictionary list, the highest chapter, the story reset and key names.
#include <gtest/gtest.h>

#include "game/state/GameController.h"
#include "store_fixture.h"

namespace {

using GameControllerTest = FreshStore;

// The controller is fetched anew on each call, so no test holds a reference to it across reopen().
GameController& gc() {
    return GameController::getInstance();
}

TEST_F(GameControllerTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(gc().getCurrentGameScene(), "0");
    EXPECT_TRUE(gc().isBeginScene());
    EXPECT_EQ(gc().getNextGameScene(), "1");
    // A scene without a stored step reads as step 0, which is why a fresh install counts as the
    // beginning of scene "0".
    EXPECT_EQ(gc().getCurrentGameStepInScene("0"), 0);
    EXPECT_FALSE(gc().isShowContinueGame());
    EXPECT_EQ(gc().getUserName(), "ヒカル");
    EXPECT_EQ(gc().getPasscode(), "4736");
    EXPECT_FLOAT_EQ(gc().getBGMVolume(), 1.0f);
    EXPECT_FLOAT_EQ(gc().getSEVolume(), 1.0f);
    EXPECT_FLOAT_EQ(gc().getTextSpeed(), 0.04f);
    EXPECT_EQ(gc().getCurrentUserId(), 1);
    EXPECT_EQ(gc().getNumberDictionaryActivated(), 0);
    EXPECT_EQ(gc().getListDictionary(), "");
    EXPECT_EQ(gc().getMaxSceneInMainStory(), 0);
    EXPECT_FALSE(gc().needBackToMainChapter());
    EXPECT_FALSE(gc().needShowInterstitialAd());
    EXPECT_EQ(gc().getVibrateState(), 1);
}

// Each value differs from its default, so a setter that stored nothing would be caught after the
// restart.
TEST_F(GameControllerTest, EverySetterIsStoredUnderItsKeyAndSurvivesARestart) {
    gc().setCurrentGameScene("3A");
    gc().setCurrentGameStepInScene(12, "3A");
    gc().setShowContinueGame(true);
    gc().setUserName("アキラ");
    gc().setPasscode("0000");
    gc().setBGMVolume(0.25f);
    gc().setSEVolume(0.5f);
    gc().setTextSpeed(0.08f);
    gc().setCurrentUserId(4);
    gc().setNumberDictionaryActivated(2);
    gc().addDictionaryToList("term");
    gc().setMaxSceneInMainStory(6);
    gc().setNeedBackToMainChapter(true);
    gc().setNeedShowInterstitialAd(true);
    gc().setVibrateState(0);
    // Reopening makes the checks below read what reached the file, not what might still be held in
    // memory.
    reopen();

    // read straight from the store, so a wrong key or type shows
    EXPECT_EQ(store().getString("key_current_game_scene"), "3A");
    EXPECT_EQ(store().getInt("key_current_game_step_in_scene_3A"), 12);
    EXPECT_TRUE(store().getBool("key_show_continue_game"));
    EXPECT_EQ(store().getString("key_user_name"), "アキラ");
    EXPECT_EQ(store().getString("key_passcode"), "0000");
    EXPECT_FLOAT_EQ(store().getFloat("key_sound_bgm_volume"), 0.25f);
    EXPECT_FLOAT_EQ(store().getFloat("key_sound_se_volume"), 0.5f);
    EXPECT_FLOAT_EQ(store().getFloat("key_text_speed"), 0.08f);
    EXPECT_EQ(store().getInt("key_current_user_id"), 4);
    EXPECT_EQ(store().getInt("key_number_dictionary_activated"), 2);
    // Each dictionary entry is stored with an underscore after it, even when it is the only one.
    EXPECT_EQ(store().getString("key_saved_list_dictionary"), "term_");
    EXPECT_EQ(store().getInt("key_max_scene_in_main_story"), 6);
    EXPECT_TRUE(store().getBool("key_need_back_to_main_chapter"));
    EXPECT_TRUE(store().getBool("key_need_show_interstitial_ad"));
    EXPECT_EQ(store().getInt("key_vibrate_state"), 0);
    // Scene 3A has step 12 stored, so it is no longer at its beginning.
    EXPECT_FALSE(gc().isBeginScene());
    EXPECT_EQ(gc().getNextGameScene(), "4");
}

TEST_F(GameControllerTest, BeginSceneLooksAtTheCurrentScenesStep) {
    struct Case {
        const char* scene;
        // With -1 the step is never written. Paired with a stored 0, it shows that a missing entry
        // and step 0 count alike as the beginning.
        int storedStep;  // -1: no step entry
        bool begin;
    };
    const Case cases[] = {{"0", -1, true},  {"0", 0, true},      {"0", 1, false},
                          {"2B", 7, false}, {"YURI3", -1, true}, {"IORI", 0, true}};
    for (const auto& c : cases) {
        // The reset clears the steps of the previous case. Otherwise a step kept under "0" could
        // decide the answer for the next case with that scene.
        gc().resetGameStory();
        gc().setCurrentGameScene(c.scene);
        if (c.storedStep >= 0) gc().setCurrentGameStepInScene(c.storedStep, c.scene);
        // a step stored for another scene does not count
        gc().setCurrentGameStepInScene(5, "1");
        EXPECT_EQ(gc().isBeginScene(), c.begin) << c.scene << " step " << c.storedStep;
    }
}

TEST_F(GameControllerTest, NextGameSceneFollowsTheStoredScene) {
    // The next scene is not found by counting up: 4A leads to 4, while RURI leads to RURI2. Scenes
    // 10 and YURI7 have nothing after them and give an empty string, and the unknown "11" gives
    // "0".
    const std::pair<const char*, const char*> cases[] = {
        {"4A", "4"}, {"10", ""}, {"YURI7", ""}, {"RURI", "RURI2"}, {"11", "0"}};
    for (const auto& [current, next] : cases) {
        gc().setCurrentGameScene(current);
        EXPECT_EQ(gc().getNextGameScene(), next) << current;
    }
}

// New entries go in front of the existing text, so adding B to "A_" gives "B_A_". Nothing is
// looked up or removed on the way.
TEST_F(GameControllerTest, DictionaryListIsNewestFirstAndKeepsDuplicates) {
    gc().addDictionaryToList("A");
    EXPECT_EQ(gc().getListDictionary(), "A_");
    gc().addDictionaryToList("B");
    EXPECT_EQ(gc().getListDictionary(), "B_A_");
    gc().addDictionaryToList("A");  // the caller checks duplicates, not the list
    EXPECT_EQ(gc().getListDictionary(), "A_B_A_");
    gc().addDictionaryToList("用語");
    EXPECT_EQ(gc().getListDictionary(), "用語_A_B_A_");
}

TEST_F(GameControllerTest, MaxSceneNeverLowersAndWritesOnlyWhenRaised) {
    // A missing entry reads as 0, so neither 0 nor -3 raises it. The has() check is needed because
    // the getter would return 0 in either case.
    gc().setMaxSceneInMainStory(0);
    gc().setMaxSceneInMainStory(-3);
    EXPECT_FALSE(store().has("key_max_scene_in_main_story")) << "not raised, so not written";

    // Each pair is the value set and the highest value expected after it. After 5, setting 3
    // leaves 5, and only 6 and later 10 raise it again.
    const std::pair<int, int> steps[] = {{5, 5}, {3, 5}, {5, 5}, {6, 6}, {0, 6}, {10, 10}};
    for (const auto& [set, expected] : steps) {
        gc().setMaxSceneInMainStory(set);
        EXPECT_EQ(gc().getMaxSceneInMainStory(), expected) << "after " << set;
    }
    // an entry stored under another type reads as 0 and is then raised by any positive chapter
    store().setString("key_max_scene_in_main_story", "7");
    gc().setMaxSceneInMainStory(2);
    // The result is 2 and not 7: the stored text is not converted to a number, so it does not
    // count as a higher chapter.
    EXPECT_EQ(gc().getMaxSceneInMainStory(), 2);
}

TEST_F(GameControllerTest, ResetErasesTheStoryAndKeepsTheRest) {
    gc().setCurrentGameScene("YURI2");
    gc().setCurrentUserId(3);
    gc().addDictionaryToList("A");
    gc().setNumberDictionaryActivated(1);
    gc().setNeedBackToMainChapter(true);
    gc().setShowContinueGame(true);
    gc().setUserName("アキラ");
    gc().setPasscode("1111");
    gc().setBGMVolume(0.3f);
    gc().setSEVolume(0.4f);
    gc().setTextSpeed(0.1f);
    gc().setMaxSceneInMainStory(8);
    gc().setNeedShowInterstitialAd(true);
    gc().setVibrateState(0);
    // These are the 28 scenes whose steps a reset erases. Each gets a step of 9 first, so a scene
    // left out of the erasing would still read 9.
    const char* listed[] = {"0",     "1",     "2",     "2A",    "2B",    "3",      "3A",
                            "3B",    "4",     "4A",    "4B",    "5",     "6",      "7",
                            "8",     "9",     "10",    "YURI1", "YURI2", "YURI3",  "YURI4",
                            "YURI5", "YURI6", "YURI7", "RURI",  "RURI2", "SAYAKA", "IORI"};
    for (const char* scene : listed) gc().setCurrentGameStepInScene(9, scene);
    // These ids come close to listed ones, such as "yuri1" in lower case. Their steps survive,
    // which shows that the reset goes by exact ids and does not clear everything with the step
    // prefix.
    const char* unlisted[] = {"11", "yuri1", "4C", ""};
    for (const char* scene : unlisted) gc().setCurrentGameStepInScene(9, scene);

    gc().resetGameStory();
    // The store is opened again so that the erasing is checked in the file as well.
    reopen();

    const char* erased[] = {"key_current_game_scene", "key_current_user_id",
                            "key_saved_list_dictionary", "key_number_dictionary_activated",
                            "key_need_back_to_main_chapter"};
    // The keys themselves have to be gone. Checking only the getters would also accept a default
    // value written over the old one.
    for (const char* key : erased) EXPECT_FALSE(store().has(key)) << key;
    for (const char* scene : listed) EXPECT_EQ(gc().getCurrentGameStepInScene(scene), 0) << scene;
    for (const char* scene : unlisted) EXPECT_EQ(gc().getCurrentGameStepInScene(scene), 9) << scene;

    EXPECT_EQ(gc().getCurrentGameScene(), "0");
    EXPECT_TRUE(gc().isBeginScene());
    EXPECT_EQ(gc().getCurrentUserId(), 1);
    EXPECT_EQ(gc().getListDictionary(), "");
    EXPECT_EQ(gc().getNumberDictionaryActivated(), 0);
    EXPECT_FALSE(gc().needBackToMainChapter());

    // From here on are the values a reset leaves alone: the continue flag, the player's name and
    // settings, and the highest chapter reached. They were set away from their defaults above, so
    // a cleared one would show.
    EXPECT_TRUE(gc().isShowContinueGame());
    EXPECT_EQ(gc().getUserName(), "アキラ");
    EXPECT_EQ(gc().getPasscode(), "1111");
    EXPECT_FLOAT_EQ(gc().getBGMVolume(), 0.3f);
    EXPECT_FLOAT_EQ(gc().getSEVolume(), 0.4f);
    EXPECT_FLOAT_EQ(gc().getTextSpeed(), 0.1f);
    EXPECT_EQ(gc().getMaxSceneInMainStory(), 8);
    EXPECT_TRUE(gc().needShowInterstitialAd());
    EXPECT_EQ(gc().getVibrateState(), 0);
}

// A scene id is appended to the key prefix as it stands, without escaping or formatting.
TEST_F(GameControllerTest, SceneIdsGoIntoStepKeysVerbatim) {
    // The ids hold quotes, SQL text, printf directives, a backslash and text outside ASCII. The
    // empty id is valid too, and its key ends right after the prefix.
    const std::pair<std::string, int> cases[] = {
        {"it's", 1},    {"x'); DROP TABLE entries; --", 2},
        {"%s%n%d", 3},  {"ヒカル", 4},
        {"a\"b\\c", 5}, {"", 6},
    };
    // All steps are written before the first is read, and each has its own number, so two ids
    // falling on the same key would be noticed.
    for (const auto& [scene, step] : cases) gc().setCurrentGameStepInScene(step, scene);
    reopen();
    for (const auto& [scene, step] : cases) {
        EXPECT_EQ(GameController::stepKeyFor(scene), "key_current_game_step_in_scene_" + scene);
        EXPECT_EQ(store().getInt("key_current_game_step_in_scene_" + scene), step) << scene;
        EXPECT_EQ(gc().getCurrentGameStepInScene(scene), step) << scene;
    }
    // the other entries are untouched by the odd keys
    EXPECT_EQ(gc().getCurrentGameScene(), "0");
}

TEST_F(GameControllerTest, BatchGroupsWritesAndTheyAreThereAfterIt) {
    {
        // The scope object needs a name. As an unnamed temporary it would end with this statement,
        // before any of the writes it is meant to group.
        auto commit = gc().batch();
        gc().setCurrentGameScene("2A");
        gc().setCurrentGameStepInScene(0, "2A");
        gc().setNeedBackToMainChapter(true);
        {
            // The inner scope ends while the outer one is still open, so the write made within it
            // has to come through both.
            auto inner = gc().batch();  // nested scopes join the outer one
            gc().setCurrentGameStepInScene(14, "2");
        }
    }
    // The store is reopened only after the outer scope has closed, since until then the grouped
    // writes may not be in the file.
    reopen();
    EXPECT_EQ(gc().getCurrentGameScene(), "2A");
    EXPECT_TRUE(gc().needBackToMainChapter());
    EXPECT_EQ(gc().getCurrentGameStepInScene("2"), 14);
    // The current scene is 2A with step 0, so it is at its beginning. The step 14 stored for scene
    // 2 has no say in that.
    EXPECT_TRUE(gc().isBeginScene());
}

}  // namespace
