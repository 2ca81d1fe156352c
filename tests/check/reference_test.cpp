// The script reference in docs/ against the game: every step kind with its number and the name
// the storyboard prints, and the demo scripts' header cells in its column table, so the page an
// author reads cannot drift from what the game does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/storydata/ActionNames.h"
#include "game/storydata/CsvParser.h"

namespace {

std::string wholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ScriptReference, ListsEveryKindWithItsNumberAndNameAndEveryScriptColumn) {
    const std::string reference = wholeFile(HB_SOURCE_DIR "/docs/script-reference.md");
    ASSERT_FALSE(reference.empty());
    for (int number = -1; number <= 27; ++number) {
        const std::string row = "\n| " + std::to_string(number) + " | `" +
                                actionName(actionIdFromNumber(number)) + "` |";
        EXPECT_NE(reference.find(row), std::string::npos) << "no row" << row;
    }
    CsvParser demo(",");
    ASSERT_TRUE(demo.appendText(wholeFile(HB_SOURCE_DIR "/content/demo/data/0章.csv"), "\n"));
    ASSERT_EQ(demo.cellCount(0), 18u);
    for (uint32_t column = 0; column < 18; ++column) {
        const std::string row = "\n| " + std::to_string(column + 1) + " | `" +
                                std::string(demo.getData(0, column)) + "` |";
        EXPECT_NE(reference.find(row), std::string::npos) << "no column row" << row;
    }
}

}  // namespace
