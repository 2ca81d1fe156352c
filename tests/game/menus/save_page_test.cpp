// The save page's names of the chapter a save was made in: the opening is the prologue, a chapter
// is named by its number, and a save made in one of a chapter's branches by that chapter.
#include <gtest/gtest.h>

#include "game/screens/Layer_SaveSlots.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

using SavePage = MenusTest;

TEST_F(SavePage, ASaveIsNamedByItsChapterAlsoInABranch) {
    writeScript("2", {{.action = 9,
                       .text = "どうする？",
                       .choiceOne = "行く",
                       .choiceTwo = "帰る",
                       .fileOne = "2A",
                       .fileTwo = "2B"}});
    writeScript("2A", {{.action = 5, .text = "枝の一"}});
    writeScript("2B", {{.action = 5, .text = "枝の二"}});
    const struct {
        const char* scene;
        const char* name;
    } cases[] = {{"0", "プロローグ"}, {"2", "第2章"}, {"2A", "第2章"}, {"2B", "第2章"}, {"3", "第3章"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Layer_SaveSlots::chapterName(c.scene), c.name) << c.scene;
    }
}

}  // namespace
}  // namespace menus_test
