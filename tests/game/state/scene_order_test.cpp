// The chapter order: every known scene's successor, the ends of the story lines and unknown ids.
#include <gtest/gtest.h>

#include <set>

#include "game/state/SceneIds.h"

namespace {

TEST(SceneOrder, NextSceneTable) {
    const std::pair<const char*, const char*> table[] = {
        {"0", "1"},
        {"1", "2"},
        {"2", "3"},
        {"2A", "3"},
        {"2B", "3"},
        {"3", "4"},
        {"3A", "4"},
        {"3B", "4"},
        {"4", "5"},
        {"4A", "4"},
        {"4B", "4"},
        {"5", "6"},
        {"6", "7"},
        {"7", "8"},
        {"8", "9"},
        {"9", "10"},
        {"10", ""},
        {"YURI1", "YURI2"},
        {"YURI2", "YURI3"},
        {"YURI3", "YURI4"},
        {"YURI4", "YURI5"},
        {"YURI5", "YURI6"},
        {"YURI6", "YURI7"},
        {"YURI7", ""},
        {"RURI", "RURI2"},
        {"RURI2", ""},
        {"SAYAKA", ""},
        {"IORI", ""},
        // unknown ids, near misses and case differences start over at the prologue
        {"11", "0"},
        {"", "0"},
        {"yuri1", "0"},
        {"4a", "0"},
        {"1 ", "0"},
        {"RURI3", "0"},
        {"00", "0"},
    };
    for (const auto& [current, next] : table) {
        EXPECT_EQ(scene_ids::nextAfter(current), next) << "after \"" << current << "\"";
    }
}

TEST(SceneOrder, AllScenesAreTheTwentyEightDistinctIds) {
    const std::vector<std::string> all = scene_ids::allScenes();
    std::set<std::string_view> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 28u);
    // every listed scene is known to the chapter order: no known scene leads back to "0"
    for (std::string_view scene : all) {
        if (scene == "0") continue;
        EXPECT_NE(scene_ids::nextAfter(scene), "0") << scene;
    }
}

}  // namespace
