// The story player's stage: background, silhouettes, music, the name plate and talk text, the
// sprite sheets, and screenshots of a talk step and a choice.
#include <string>

#include "engine/core/stage.h"
#include "engine/render/font_cache.h"
#include "engine/render/label.h"
#include "engine/render/line_breaker.h"
#include "engine/render/sprite.h"
#include "engine/resources/sprite_frame.h"
#include "engine/widgets/scroll_area.h"
#include "game/phone/Layer_ListTwitterTweet.h"
#include "story_fixture.h"

namespace story_test {
namespace {

using Stage = StoryTest;

// A sprite without a frame gives an empty string, so callers can compare names without a null
// check of their own.
std::string frameName(const engine::Sprite* sprite) {
    return sprite->frame() ? sprite->frame()->name() : std::string();
}

// Each case rewrites scene 1 with the same first picture and varies only the second step. An empty
// name leaves bg_street_rain.png on show, a name without a picture hides the sprite, and a known
// name replaces the frame.
TEST_F(Stage, BackgroundKeptOnAnEmptyNameAndHiddenOnAMissingPicture) {
    struct Case {
        std::string image;
        bool visible;
        std::string frame;
    };
    for (const Case& c : {Case{"", true, "bg_street_rain.png"}, Case{"no_such_picture", false, ""},
                          Case{"bg_clocktower", true, "bg_clocktower.png"}}) {
        SCOPED_TRACE(c.image);
        writeScript("1",
                    {{.action = 5, .image = "bg_street_rain"}, {.action = 5, .image = c.image}});
        Layer_GamePlay* play = startStory("1", 1);
        tapStory();
        // If the tap had not moved the story on, the first background would still be showing and
        // the empty-name case would pass without testing anything.
        ASSERT_EQ(storedStep(), 2);
        EXPECT_EQ(play->phoneScreenSprite->isVisible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(frameName(play->phoneScreenSprite), c.frame);
        }
        play->removeFromParent();
    }
}

// A silhouette's position is its middle, so half its width gives the edge that has to touch the
// centre. With the centre at 320 and a width of 200, the first of a pair stands at 220 and the
// second at 420.
TEST_F(Stage, SilhouettesStandCentredAloneAndMeetAtTheCentreInPairs) {
    struct Case {
        std::string one, two;
    };
    for (const Case& c : {Case{"1", ""}, Case{"", "2"}, Case{"1", "2"}}) {
        SCOPED_TRACE(c.one + "|" + c.two);
        writeScript("1", {{.action = 5, .silhouetteOne = c.one, .silhouetteTwo = c.two}});
        Layer_GamePlay* play = startStory("1", 1);
        const float centre = play->screenOrigin.x + play->screenSize.width / 2;
        engine::Sprite* one = play->silhouetteSpriteOne;
        engine::Sprite* two = play->silhouetteSpriteTwo;
        // An empty name must leave the pointer null, not make an invisible sprite. Both checks are
        // assertions because the branches below rely on them to know which pointers may be
        // followed.
        ASSERT_EQ(one != nullptr, !c.one.empty());
        ASSERT_EQ(two != nullptr, !c.two.empty());
        if (one && two) {
            EXPECT_FLOAT_EQ(one->position().x + one->contentSize().width / 2, centre);
            EXPECT_FLOAT_EQ(two->position().x - two->contentSize().width / 2, centre);
            // Two sprites of no width would both sit at the centre and still satisfy the two edge
            // checks, so the width is checked as well.
            EXPECT_GT(one->contentSize().width, 0);
        } else {
            EXPECT_FLOAT_EQ((one ? one : two)->position().x, centre);
        }
        play->removeFromParent();
    }
}

TEST_F(Stage, MusicGoesOnOverEqualNamesAndStopsOnAnEmptyOne) {
    writeScript("1", {{.action = 5, .bgm = "bgm_daily.mp3"},
                      {.action = 5, .bgm = "bgm_daily.mp3"},
                      {.action = 5}});
    startStory("1", 1);
    const auto& record = engine::AudioPlayer::instance().record();
    EXPECT_EQ(SoundController::getInstance().currentBGMFile(), "bgm_daily.mp3");
    // The count is copied after the first step. A restart of the same file would leave the current
    // file name unchanged, so only this number can show that the music was not started again.
    const int starts = record.musicStarts;
    tapStory();
    EXPECT_EQ(record.musicStarts, starts);
    EXPECT_EQ(SoundController::getInstance().currentBGMFile(), "bgm_daily.mp3");
    tapStory();
    EXPECT_EQ(SoundController::getInstance().currentBGMFile(), "");

    // Leaving the settings asks for the step's music again.
    engine::Stage::instance().events().post(Layer_GamePlay::kEventReplayBgm);
    // The step on show has no music, so the replay request must leave silence and not bring back
    // the file of an earlier step.
    EXPECT_EQ(SoundController::getInstance().currentBGMFile(), "");
}

TEST_F(Stage, TalkShowsThePlayersNameAndThePlateFollowsANameChange) {
    // The name has to be set before the story starts, because the talk text receives it when the
    // step is shown and is not rewritten later.
    game().setUserName("アキラ");
    writeScript("1", {{.action = 8, .text = "ヒカル、こっちだ", .name = "ヒカル"},
                      {.action = 8, .text = "はい", .name = "ヒカルの影"}});
    Layer_GamePlay* play = startStory("1", 1);
    // Here the speaker is exactly the hero's placeholder, so the plate shows the player's name. In
    // the talk text the placeholder is replaced inside a longer sentence too.
    EXPECT_EQ(play->nameLabel->text(), "アキラ");
    EXPECT_TRUE(play->nameLabel->isVisible());
    auto* text = static_cast<engine::Label*>(play->textScrollView->content()->children().at(0));
    EXPECT_EQ(text->text(), "アキラ、こっちだ");

    game().setUserName("ミナト");
    engine::Stage::instance().events().post(Layer_GamePlay::kEventChangeUserName);
    EXPECT_EQ(play->nameLabel->text(), "ミナト");
    EXPECT_EQ(text->text(), "アキラ、こっちだ");  // the text on screen is not rewritten

    tapThroughText();
    // A speaker who merely has the placeholder at the start of a longer name keeps that name: the
    // plate must not read ミナトの影.
    EXPECT_EQ(play->nameLabel->text(), "ヒカルの影");
}

// Whether every letter of the text, and each pair, is already made in the font.
bool madeAhead(const std::string& fontFile, const std::string& utf8) {
    // The answer holds for size 30 alone, so this has to stay the size at which the checked texts
    // are drawn.
    engine::Font* font = engine::FontCache::instance().get(fontFile, 30);
    const std::u32string text = engine::decodeUtf8(utf8);
    // The first letter is asked for with 0 before it and each later one with its predecessor, so
    // AB asks for (0, A) and then (A, B). A true from prepare means something was still to be
    // made, which ends the check. An empty text counts as made, even without a font.
    for (size_t i = 0; i < text.size(); ++i)
        if (font == nullptr || font->prepare(i == 0 ? 0 : text[i - 1], text[i])) return false;
    return true;
}

TEST_F(Stage, TheTextsThatMayShowNextAreDrawnInTheirFontsBeforeTheyShow) {
    constexpr const char* kLight = "fonts/NotoSerifJP-Light.otf";
    constexpr const char* kBlack = "fonts/NotoSerifJP-Black.otf";
    game().setUserName("アキラ");
    // The step after a talk step, with its speaker.
    engine::FontCache::instance().clear();  // no glyph left by an earlier test
    writeScript("1", {{.action = 8, .text = "はじまり"},
                      {.action = 8, .text = "ヒカルは鐘楼の階段を駆け上がった。", .name = "謎の声"}});
    startStory("1", 1);
    // The drawing ahead is idle work, so it is run to its end here instead of waiting for spare
    // time. The second step has not been shown yet, so its letters can only have come from this
    // work.
    engine::Stage::instance().idleWork().finishAll();
    // The script says ヒカル, but the letters made must be those of the player's name: the
    // replacement has to come before the drawing, or the pairs around the name would be missing.
    EXPECT_TRUE(madeAhead(kLight, "アキラは鐘楼の階段を駆け上がった。"));
    EXPECT_TRUE(madeAhead(kBlack, "謎の声"));
    harness().advanceFrames(1);
    // The first scene's layer goes before the fonts are cleared again, so the next part begins
    // without it.
    root()->removeAllChildren();

    // On a choice, the first step of either branch.
    engine::FontCache::instance().clear();
    writeScript("2", {{.action = 9, .text = "どうする？", .choiceOne = "登る", .choiceTwo = "戻る",
                       .fileOne = "2A", .fileTwo = "2B"}});
    writeScript("2A", {{.action = 8, .text = "鐘の音が響いた。"}});
    writeScript("2B", {{.action = 8, .text = "扉は閉ざされていた。"}});
    // Which branch the player will take is not known while the choice shows, so the opening text
    // of both 2A and 2B has to be ready.
    startStory("2", 1);
    engine::Stage::instance().idleWork().finishAll();
    EXPECT_TRUE(madeAhead(kLight, "鐘の音が響いた。"));
    EXPECT_TRUE(madeAhead(kLight, "扉は閉ざされていた。"));
    harness().advanceFrames(1);
    root()->removeAllChildren();

    // Before a step that opens the timeline, its posts.
    engine::FontCache::instance().clear();
    writeDataFile("twitter_data.csv",
                  "id,avatar,name,handle,text,day,image,comments,retweets,likes\n"
                  "1,,時計塔の守人,tower,鐘楼に灯りが点った,3日前,,1,2,3\n");
    writeScript("3", {{.action = 8, .text = "はじまり"},
                      {.action = 26, .condition = 1, .text = "twitter_1_1"}});
    startStory("3", 1);
    engine::Stage::instance().idleWork().finishAll();
    // The posts use two fonts: the account name is checked in the bold one and the post's text in
    // the regular one, with one letter from each. False from prepare means there was nothing left
    // to make.
    engine::Font* bold = engine::FontCache::instance().get(Layer_ListTwitterTweet::kBoldFont, 30);
    engine::Font* regular =
        engine::FontCache::instance().get(Layer_ListTwitterTweet::kRegularFont, 30);
    ASSERT_NE(bold, nullptr);
    ASSERT_NE(regular, nullptr);
    EXPECT_FALSE(bold->prepare(0, U'守'));
    EXPECT_FALSE(regular->prepare(0, U'楼'));
}

TEST_F(Stage, LongTalkTextScrollsInsideTheView) {
    std::string longText;
    // Forty rounds of 11 letters make 440, more than the view holds at once. A scroll range above
    // 0 shows that the text overflows into scrolling.
    for (int i = 0; i < 40; ++i) longText += "長い台詞が続いていく。";
    writeScript("1", {{.action = 8, .text = longText}});
    Layer_GamePlay* play = startStory("1", 1);
    EXPECT_GT(play->textScrollView->maxScrollOffset(), 0);
}

TEST_F(Stage, AMillionLetterTalkAppearsAndIsLeftWithoutANodeOrActionALetter) {
    std::string longText;
    // Each round adds five letters, with a line break in place of the full stop in every tenth.
    // 200,000 rounds give 1,000,000 letters, counting the breaks, and a break after every 50.
    for (int i = 0; i < 200'000; ++i) longText += i % 10 == 9 ? "鐘が鳴る\n" : "鐘が鳴る。";
    writeScript("1", {{.action = 8, .text = longText}, {.action = 8, .text = "次"}});
    Layer_GamePlay* play = startStory("1", 1);
    auto* text = static_cast<engine::Label*>(play->textScrollView->content()->children().at(0));
    ASSERT_EQ(text->letterCount(), 1'000'000);
    harness().advanceFrames(3);  // 0.05 s: the first letter in, the second fading in
    EXPECT_EQ(text->letterOpacity(0), 255);
    EXPECT_GT(text->letterOpacity(1), 0);
    EXPECT_LT(text->letterOpacity(1), 255);
    EXPECT_EQ(text->letterOpacity(2), 0);
    // The fade must be worked out inside the one label. With a node or an action for each letter,
    // this text would need a million of them.
    EXPECT_TRUE(text->children().empty()) << "a node a letter";
    EXPECT_LE(text->actionCount(), 1) << "an action a letter";
    // The first tap only completes the text and the story stays on step 1; the second tap moves it
    // on.
    tapStory();  // the whole text at once
    EXPECT_EQ(text->letterOpacity(text->letterCount() - 1), 255);
    EXPECT_TRUE(text->children().empty());
    tapStory();
    EXPECT_EQ(storedStep(), 2);
}

TEST_F(Stage, LeavingAnySceneUnloadsTheAnimationSheet) {
    auto& frames = engine::FrameCache::instance();
    writeScript("0", {{.action = 5}});
    Layer_GamePlay* prologue = startStory("0", 1);
    // Scene 0 loads the animation sheet by itself, so the check after its removal tests a sheet
    // the story brought in.
    EXPECT_TRUE(frames.isSheetLoaded("novel_gif_0001.plist"));
    prologue->removeFromParent();
    EXPECT_FALSE(frames.isSheetLoaded("novel_gif_0001.plist"));
    EXPECT_FALSE(frames.isSheetLoaded("novel_story_0001.plist"));

    // The sheet is loaded by hand before the chapter starts, so its removal is tested whether or
    // not scene 1 would have loaded it.
    frames.addSheet("novel_gif_0001.plist");
    writeScript("1", {{.action = 5}});
    Layer_GamePlay* chapter = startStory("1", 1);
    chapter->removeFromParent();
    EXPECT_FALSE(frames.isSheetLoaded("novel_gif_0001.plist"));
}

TEST_F(Stage, ScreenshotsOfATalkStepAndAChoice) {
    // Both choices name scene 1 itself, so no further script has to be written for them.
    writeScript("1",
                {{.action = 8,
                  .text = "……こんな時間に、誰が鐘を鳴らしてるんだ？ ヒカルは時計塔を見上げた。",
                  .name = "ヒカル",
                  .silhouetteOne = "1",
                  .silhouetteTwo = "2",
                  .image = "bg_clocktower"},
                 {.action = 9,
                  .text = "どうする？",
                  .choiceOne = "時計塔へ向かう",
                  .choiceTwo = "家に帰る",
                  .fileOne = "1",
                  .fileTwo = "1"}});
    startStory("1", 1);
    // This tap completes the talk text for the first picture, and the next one goes on to the
    // choice.
    tapStory();
    advance(1.0);
    const std::string dir = std::string(HB_BUILD_DIR) + "/story-screens";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(harness().screenshot(dir + "/talk.png"));
    tapStory();
    tapThroughText();
    advance(3.5);
    EXPECT_TRUE(harness().screenshot(dir + "/choice.png"));
}

}  // namespace
}  // namespace story_test
