// Scene script steps: number cells, step kinds, silhouette codes, the column mapping of a small
// script, short rows, resets, and the naming of script files.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/counted.h"
#include "engine/resources/resource_files.h"
#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/GameAction.h"
#include "game/storydata/SceneScript.h"

namespace {

// The conversion skips leading blanks, takes one sign and then digits up to the first other
// character; without a digit the value is 0. So "8abc" gives 8, while "- 1" gives 0 because a
// blank follows the sign.
TEST(CellNumber, DecimalConversion) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"abc", 0},
        {"8", 8},
        {"8abc", 8},
        {"  \t12", 12},
        {"+7", 7},
        {"-1", -1},
        {"- 1", 0},
        {"1 2", 1},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        // Numbers beyond the range saturate instead of wrapping around.
        {"2147483648", INT_MAX},
        {"4294967304", INT_MAX},
        {"-4294967304", INT_MIN},
        {"99999999999999999999999", INT_MAX},
    };
    for (const auto& [cell, expected] : cases) EXPECT_EQ(cellNumber(cell), expected) << cell;
}

TEST(GameAction, StepKindFromTheCell) {
    const std::pair<const char*, ActionId> cases[] = {
        {"-1", ActionId::EndOfScene},
        {"0", ActionId::NoAction},
        {"1", ActionId::OpenChat},
        {"8", ActionId::Talk},
        {"8abc", ActionId::Talk},
        {" 9", ActionId::Choice},
        {"14", ActionId::SetCurrentUser},
        {"25", ActionId::OpenWebSearch},
        {"27", ActionId::PlayAnimation},
        {"28", ActionId::NoAction},
        {"99", ActionId::NoAction},
        {"-2", ActionId::NoAction},
        {"", ActionId::NoAction},
        {"Talk", ActionId::NoAction},
        // 4294967304 wraps to 8 in 32 bits; it must not read as a talk step.
        {"4294967304", ActionId::NoAction},
    };
    for (const auto& [cell, expected] : cases) {
        CsvParser parser(",");
        // The kind is read from the fourth column, hence three commas before the cell. Row 0 is a
        // header, and the step under test is row 1.
        parser.appendText(std::string("h\n0,,,") + cell + ",1\n", "\n");
        GameAction* action = GameAction::create();
        action->parseDataFromCSV(&parser, 1);
        EXPECT_EQ(action->getActionId(), expected) << cell;
    }
    // The records belong to the release pool, so draining it here frees all those made in the
    // loop.
    engine::ReleasePool::current().drain();
}

TEST(GameAction, EveryTabledKindKeepsItsNumber) {
    // The numbers come from the scripts, so each enumerator must keep its value. The round trip
    // notices one inserted or moved anywhere between -1 and 27.
    for (int n = -1; n <= 27; ++n) EXPECT_EQ(static_cast<int>(actionIdFromNumber(n)), n);
    EXPECT_EQ(static_cast<int>(ActionId::MaskTextPurple), 24);
    EXPECT_EQ(static_cast<int>(ActionId::StageOnlyAlt), 12);
}

// Codes are compared as text, not as numbers. " 9" still works as a step kind, but " 1", "01" or
// "1\r" names no silhouette and gives an empty string.
TEST(GameAction, SilhouetteCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "img_sil_yuri.png"},
        {"2", "img_sil_rurika.png"},
        {"3", "img_sil_sayaka.png"},
        {"4", "img_sil_natsumi.png"},
        {"5", "img_sil_iori.png"},
        {"6", "img_sil_hikaru.png"},
        {"7", "img_sil_man1.png"},
        {"8", "img_sil_man2.png"},
        {"9", "img_sil_host.png"},
        {"10", "img_sil_female.png"},
        {"", ""},
        {"0", ""},
        {"01", ""},
        {" 1", ""},
        {"1 ", ""},
        {"11", ""},
        {"1\r", ""},
    };
    for (const auto& [code, frame] : cases) EXPECT_EQ(GameAction::getSilhouetteImage(code), frame);
}

class SceneScriptFiles : public testing::Test {
  protected:
    void SetUp() override {
        auto& files = engine::ResourceFiles::instance();
        files.setRoot(HB_TEST_FIXTURES "/storydata/res");
        // No search path is needed, because sceneScriptFile already puts data/ in front of the
        // name.
        files.setSearchPaths({});
    }
    void TearDown() override {
        engine::ResourceFiles::instance().setRoot(".");
        engine::ReleasePool::current().drain();
    }
    // The record stays alive until TearDown drains the pool, so a test may keep several steps at
    // once without releasing them.
    GameAction* stepOf(int row) {
        GameAction* action = GameAction::create();
        action->parseDataFromCSV(&parser, row);
        return action;
    }
    CsvParser parser{","};
};

TEST_F(SceneScriptFiles, FullRowMapsEveryColumn) {
    // Row 0 of the script holds the column names, so step n of the scene is row n.
    ASSERT_TRUE(openSceneScript(parser, "1"));
    GameAction* step = stepOf(1);
    EXPECT_EQ(step->getSceneId(), 1);
    EXPECT_EQ(step->getCSVName(), "ヒカル");
    EXPECT_EQ(step->getText(), "おはよう,ユリ");
    EXPECT_EQ(step->getActionId(), ActionId::Talk);
    EXPECT_EQ(step->getConditionId(), 1);
    EXPECT_EQ(step->getSilhouetteOne(), "img_sil_yuri.png");
    EXPECT_EQ(step->getSilhouetteTwo(), "img_sil_female.png");
    EXPECT_EQ(step->getBGMName(), "bgm_morning");
    EXPECT_EQ(step->getSEName(), "se_door");
    EXPECT_EQ(step->getImageId(), "bg_room");
    EXPECT_EQ(step->getDictionaryWord(), "時計塔");
    EXPECT_EQ(step->getChoiceOne(), "");
    EXPECT_EQ(step->getFileTwo(), "");
}

TEST_F(SceneScriptFiles, QuotedTextAndInexactSilhouettes) {
    ASSERT_TRUE(openSceneScript(parser, "1"));
    GameAction* step = stepOf(2);
    // The script's cell is quoted: it keeps its line feed, and its doubled quotes are read as
    // single ones.
    EXPECT_EQ(step->getText(), "「そう言った」\n彼女は\"笑った\"");
    EXPECT_EQ(step->getActionId(), ActionId::MaskNarration);
    EXPECT_EQ(step->getConditionId(), 2);
    EXPECT_EQ(step->getSilhouetteOne(), "");  // "01"
    EXPECT_EQ(step->getSilhouetteTwo(), "");  // " 3"
}

TEST_F(SceneScriptFiles, ChoiceRow) {
    ASSERT_TRUE(openSceneScript(parser, "1"));
    GameAction* step = stepOf(3);
    // A leading blank and trailing letters do not hurt a number cell, so " 9x" is still 9.
    EXPECT_EQ(step->getActionId(), ActionId::Choice);  // " 9x"
    EXPECT_EQ(step->getConditionId(), 6);
    EXPECT_EQ(step->getImageId(), "bg_hall");
    EXPECT_EQ(step->getChoiceOne(), "行く");
    EXPECT_EQ(step->getChoiceTwo(), "行かない");
    EXPECT_EQ(step->getFileOne(), "2A");
    EXPECT_EQ(step->getFileTwo(), "2B");
    EXPECT_EQ(step->getDictionaryWord(), "");
}

// A row may end early. Its absent cells read as empty text, which becomes 0 in number columns, and
// 0 is NoAction for the kind.
TEST_F(SceneScriptFiles, ShortRowAndRowsPastTheEndReadAsEmpty) {
    ASSERT_TRUE(openSceneScript(parser, "1"));
    GameAction* shortRow = stepOf(4);
    EXPECT_EQ(shortRow->getSceneId(), 4);
    EXPECT_EQ(shortRow->getText(), "short");
    EXPECT_EQ(shortRow->getActionId(), ActionId::NoAction);
    EXPECT_EQ(shortRow->getConditionId(), 0);
    EXPECT_EQ(shortRow->getBGMName(), "");
    EXPECT_EQ(shortRow->getChoiceOne(), "");
    EXPECT_EQ(shortRow->getDictionaryWord(), "");
    EXPECT_EQ(stepOf(5)->getActionId(), ActionId::EndOfScene);
    // The script has rows 0 to 5, so 6 is the first one past the end. The parser's rows are
    // unsigned, so -1 has to come out as a missing row too.
    for (int row : {6, 1000, -1}) {
        GameAction* missing = stepOf(row);
        EXPECT_EQ(missing->getSceneId(), 0) << row;
        EXPECT_EQ(missing->getText(), "") << row;
        EXPECT_EQ(missing->getActionId(), ActionId::NoAction) << row;
    }
}

TEST_F(SceneScriptFiles, ResetWithoutParserLeavesNothingOfTheRow) {
    ASSERT_TRUE(openSceneScript(parser, "1"));
    GameAction* step = stepOf(1);
    // The record was filled from a complete row just before, so any field the reset forgot would
    // still show that row's value.
    step->parseDataFromCSV(nullptr, 1);
    EXPECT_EQ(step->getActionId(), ActionId::NoAction);
    EXPECT_EQ(step->getSceneId(), 0);
    EXPECT_EQ(step->getConditionId(), 0);
    for (const std::string& text :
         {step->getCSVName(), step->getText(), step->getImageId(), step->getDictionaryWord(),
          step->getSilhouetteOne(), step->getSilhouetteTwo(), step->getBGMName(), step->getSEName(),
          step->getChoiceOne(), step->getChoiceTwo(), step->getFileOne(), step->getFileTwo()})
        EXPECT_EQ(text, "");
}

TEST_F(SceneScriptFiles, MissingScriptReadsAsAnEmptyTable) {
    EXPECT_FALSE(openSceneScript(parser, "9Z"));
    EXPECT_EQ(parser.rowCount(), 0u);
    EXPECT_EQ(stepOf(1)->getActionId(), ActionId::NoAction);
}

// res/x章.csv exists beside data/: an id climbing out of data/ must not reach it.
TEST_F(SceneScriptFiles, SceneIdNamingAnotherFolderIsAMissingScript) {
    // Both kinds of slash, a climb hidden behind a folder and an absolute path are refused when
    // the name is built, before any script is opened.
    for (const char* id : {"../x", "..\\x", "a/../../x", "/x"}) {
        EXPECT_EQ(sceneScriptFile(id), "") << id;
        EXPECT_FALSE(openSceneScript(parser, id)) << id;
    }
    // The length 7 is given because the text holds a zero byte, which would otherwise end it after
    // "1". Script 1 exists, so code that stopped at the zero would open it and leave rows in the
    // table.
    EXPECT_FALSE(openSceneScript(parser, std::string_view("1\0/../x", 7)));
    EXPECT_EQ(parser.rowCount(), 0u);
    EXPECT_EQ(sceneScriptFile("2A"), "data/2A章.csv");
    EXPECT_EQ(sceneScriptFile("YURI1"), "data/YURI1章.csv");
}

TEST(GameAction, NewRecordIsEmptyAndCounted) {
    GameAction* action = GameAction::create();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getActionId(), ActionId::NoAction);
    EXPECT_EQ(action->getSceneId(), 0);
    EXPECT_EQ(action->getText(), "");
    // The test takes its own reference. Draining drops the pool's, so one is left, and the release
    // below frees the record.
    action->retain();
    engine::ReleasePool::current().drain();
    EXPECT_EQ(action->referenceCount(), 1);
    action->release();
}

}  // namespace
