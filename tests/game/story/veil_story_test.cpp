// The veil inside a real story player: a choice whose question is empty (or blank) still gets its
// buttons,
// and a question veil taken away while its text appears (the player left the story) leaves
// nothing behind for the taps of the next story player.
#include <gtest/gtest.h>

#include "game/gameplay/Layer_Mask.h"
#include "story_fixture.h"

namespace story_test {
namespace {

using VeilInStory = StoryTest;

constexpr int kChoice = 9;

Row choiceRow(const std::string& question) {
    return {.action = kChoice,
            .text = question,
            .choiceOne = "行く",
            .choiceTwo = "残る",
            .fileOne = "1A",
            .fileTwo = "1B"};
}

TEST_F(VeilInStory, AChoiceWithAnEmptyQuestionStillOffersItsButtons) {
    // Empty, or only spaces and line feeds: there is no letter whose reveal could end.
    for (const char* question : {"", "  \n "}) {
        SCOPED_TRACE(testing::Message() << '"' << question << '"');
        writeScript("1", {{.action = 8, .text = "前の台詞"}, choiceRow(question), {.action = 8}});
        writeScript("1A", {{.action = 8, .text = "枝"}});
        Layer_GamePlay* play = startStory("1", 2);
        auto* veil = dynamic_cast<Layer_Mask*>(play->findChild(Layer_GamePlay::kTagMask));
        ASSERT_NE(veil, nullptr);
        EXPECT_EQ(veil->maskKind, ActionId::MaskNarration);
        EXPECT_NE(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
        EXPECT_EQ(storedStep(), 2);
        play->removeFromParent();
    }
}

TEST_F(VeilInStory, AQuestionVeilRemovedMidTextIsForgottenByTheNextStoryPlayer) {
    game().setTextSpeed(0.1f);
    writeScript("1", {choiceRow("長い問いがゆっくりと現れていく"), {.action = 8}});
    Layer_GamePlay* old = startStory("1", 1);
    ASSERT_NE(old->findChild(Layer_GamePlay::kTagMask), nullptr);
    advance(0.3);
    ASSERT_TRUE(Utils::getInstance().isRunningActionText());
    old->removeFromParent();  // the player leaves the story while the question appears
    harness().advanceFrames(1);

    writeScript("2", {{.action = 8, .text = "新しい場面の台詞"}, {.action = 8, .text = "次"}});
    Layer_GamePlay* play = startStory("2", 1);
    ASSERT_TRUE(Utils::getInstance().isRunningActionText());
    tapStory();  // completes the new talk text only
    EXPECT_FALSE(Utils::getInstance().isRunningActionText());
    EXPECT_EQ(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
    EXPECT_EQ(storedStep(), 1);
    tapStory();
    EXPECT_EQ(storedStep(), 2);
    advance(5.0);
    EXPECT_EQ(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
}

}  // namespace
}  // namespace story_test
