// The phone apps in the story: the three ways a conversation opens, messages arriving, the chat
// notification banner, the conversation-list picture, the timeline jump through the home screen,
// the looping animation, the menu buttons while an app or veil is up, and deferred screen
// changes that must not clear what later steps put up.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "chat_fixture.h"
#include "engine/core/stage.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "game/base/VisibleRect.h"
#include "game/base/StepText.h"
#include "game/phone/Layer_ListLineMessage.h"
#include "game/phone/Layer_SelectApp.h"
#include "game/screens/Layer_PauseGame.h"

namespace story_test {
namespace {

// Each test writes a small script, starts the story, moves time on with advance and looks at what
// the story has put up at chosen instants. The numbers here are the action values of script rows;
// steps count from 1 in row order, and storedStep() tells whether a tap reached the story or was
// held back. Chat steps name their message by id, as "line_20" does, so the chat log must be
// written before the story runs. App layers hang on the story layer under one shared tag, while
// the home screen of the timeline jump hangs on the root scene.
constexpr int kOpenChat = 1, kArrives = 2, kNotification = 3, kShowPicture = 6, kTalk = 8,
              kChoice = 9, kTimeline = 26, kChatList = 13, kAnimation = 27;

class ChatStory : public ChatTest {
  protected:
    // The base set-up comes first because it makes the data files' surroundings and writes the
    // users that these messages refer to. User 1 is the player: messages 20 to 22 are a talk with
    // user 2, and 23 comes from user 3, so it belongs to another conversation. The name in message
    // 23 is there for the caption test, which expects the player's own name in its place.
    void SetUp() override {
        ChatTest::SetUp();
        writeChat({{20, 2, 1, "時計塔に来て"},
                   {21, 1, 2, "今行く"},
                   {22, 2, 1, "待ってる"},
                   {23, 3, 1, "ゆりです、ヒカル"}});
    }

    // Gives null when no app is up and also when the app under the tag is of another type, such as
    // the conversation list, so a null here does not prove that the tag is free.
    static Layer_LineMessageDetail* chatOf(Layer_GamePlay* play) {
        return dynamic_cast<Layer_LineMessageDetail*>(play->findChild(Layer_GamePlay::kTagAppLayer));
    }
    static engine::ImageButton* banner(Layer_GamePlay* play) { return play->lineNotification; }
    // Counts the banner pictures among the story's children instead of trusting lineNotification,
    // so a replaced banner that was left in the tree would still be seen.
    static int banners(Layer_GamePlay* play) {
        int n = 0;
        for (engine::Node* child : play->children()) {
            auto* b = dynamic_cast<engine::ImageButton*>(child);
            // The null test must stand first, since children that are no image buttons come out of
            // the cast as null; the result adds 0 or 1.
            n += b != nullptr && b->normalImage() == "bg_pushtext.png";
        }
        return n;
    }
    static bool hasPauseMenu(Layer_GamePlay* play) {
        for (engine::Node* child : play->children()) {
            if (dynamic_cast<Layer_PauseGame*>(child)) return true;
        }
        return false;
    }
};

// --- the three openings --------------------------------------------------------------------

TEST_F(ChatStory, OpenChatOpensAtTheBlackMidpointOfTheChange) {
    // Step 1 gives the story something to tap away, step 2 opens the chat, and step 3 shows
    // whether the later tap went through.
    writeScript("1", {{.text = "一"}, {.action = kOpenChat, .text = "line_20"}, {.text = "二"}});
    Layer_GamePlay* play = startStory("1", 1);
    advance(2.0);
    tapThroughText();
    // The two looks at 0.45 s and 0.55 s after the tap bracket the midpoint of the change: no
    // conversation just before it, one just after.
    advance(0.45);
    EXPECT_EQ(chatOf(play), nullptr);
    advance(0.1);
    Layer_LineMessageDetail* chat = chatOf(play);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->openingKind(), ActionId::OpenChat);
    EXPECT_EQ(chat->zOrder(), Layer_GamePlay::kZAppLayer);
    // Message 20 goes from user 2 to user 1, and the title names the other party, not the player.
    EXPECT_EQ(chat->titleLabel()->text(), "なつみ");
    EXPECT_EQ(chat->position(), (engine::Vec2{0, 0}));
    // This brings the time since the tap to 1.05 s, by which the second half of the change must be
    // over too.
    advance(0.5);
    EXPECT_FALSE(play->isChangeRunningOrWaiting());
    // Opened at once, the conversation lets the next tap through to the story.
    tapStory();
    EXPECT_EQ(storedStep(), 3);
}

TEST_F(ChatStory, MessagesArriveInTheOpenConversationAndOpenOneWhenNoneIsOpen) {
    writeScript("1", {{.text = "一"},
                      {.action = kArrives, .text = "line_20"},
                      {.action = kArrives, .text = "line_21"},
                      {.action = kArrives, .text = "line_22"}});
    Layer_GamePlay* play = startStory("1", 1);
    advance(2.0);
    tapThroughText();
    // No conversation open: one opens at once, its message arriving.
    Layer_LineMessageDetail* chat = chatOf(play);
    // There was no advance since the tap, so unlike the OpenChat step this opening waits for no
    // midpoint.
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->openingKind(), ActionId::ChatMessageArrives);
    EXPECT_TRUE(chat->isSwallowingTouches());
    tapStory();  // swallowed while the message arrives
    EXPECT_EQ(storedStep(), 2);
    // Long enough for the message to finish arriving, after which the conversation lets taps
    // through again.
    advance(1.7);
    // Steps 3 and 4 bring messages 21 and 22. Comparing the pointer with the first conversation
    // shows that they were added to it and that no new layer replaced it; the wait at the end of
    // each round frees the next tap.
    for (int step : {3, 4}) {
        tapStory();
        EXPECT_EQ(storedStep(), step);
        EXPECT_EQ(chatOf(play), chat);  // the same conversation, one more message
        advance(1.7);
    }
    // Has to stop the test on a wrong count, because the next line reads the item at index 2.
    ASSERT_EQ(chat->listView()->itemCount(), 3u);
    EXPECT_EQ(bubbleText(chat->listView()->item(2)), "待ってる");
}

TEST_F(ChatStory, NotificationSlidesDownHoldsAndGoesBackUp) {
    struct Case {
        int vibrate;
        size_t vibrations;
    };
    // Only a stored 1 turns vibration on.
    for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{2, 0}}) {
        SCOPED_TRACE(c.vibrate);
        // Clears the vibrations of the round before, so that the count below belongs to this case
        // alone.
        engine::Device::instance().clearRecord();
        game().setVibrateState(c.vibrate);
        writeScript("1", {{.text = "一"}, {.action = kNotification, .text = "line_23"}, {.text = "二"}});
        Layer_GamePlay* play = startStory("1", 1);
        advance(2.0);
        tapThroughText();
        // Step 2 runs on the tap itself, and no time has passed since, so the checks up to the
        // caption see the banner at the very start of its slide.
        ASSERT_NE(banner(play), nullptr);
        EXPECT_EQ(engine::Device::instance().record().vibrations.size(), c.vibrations);
        if (c.vibrations) {
            EXPECT_DOUBLE_EQ(engine::Device::instance().record().vibrations[0], 0.5);
        }

        engine::ImageButton* b = banner(play);
        const float h = b->contentSize().height;
        const engine::Rect visible = VisibleRect::getVisibleRect();
        const engine::Rect safe = engine::Stage::instance().safeAreaRect();
        // The position is the banner's centre. Half a height above the visible top puts its lower
        // edge exactly on that top: with a height of 100 the centre is 50 above and nothing shows.
        const float hidden = visible.origin.y + visible.size.height + h / 2;
        // The resting place is measured from the safe area and not from the visible one, so that a
        // screen cut-out does not cover it. The upper edge ends 10 below the safe top: with a
        // height of 100 the centre is 60 below.
        const float shown = safe.origin.y + safe.size.height - h / 2 - 10;
        EXPECT_FLOAT_EQ(b->position().y, hidden);
        EXPECT_FLOAT_EQ(b->position().x, play->screenOrigin.x + play->screenSize.width / 2);
        // The tag carries the message id, which ties the banner to the conversation it announces.
        EXPECT_EQ(b->actionTag(), 23);
        EXPECT_EQ(b->zOrder(), 9);
        // The caption: the sender, " : ", the text with the player's name.
        std::string caption;
        for (engine::Node* child : b->children()) {
            if (auto* l = dynamic_cast<engine::Label*>(child)) caption = l->text();
        }
        EXPECT_EQ(caption, "ゆり : ゆりです、" + game().getUserName());
        // The times add up from the tap: down at 0.5 s, still there at 2.5 s, and out of sight
        // again at 2.8 s.
        advance(0.5);
        EXPECT_FLOAT_EQ(b->position().y, shown);
        advance(2.0);
        EXPECT_FLOAT_EQ(b->position().y, shown);
        advance(0.3);
        EXPECT_FLOAT_EQ(b->position().y, hidden);
        EXPECT_EQ(banner(play), b);  // out of sight until the next notification
        // The loop starts a new story for each case, so the old one with its banner must leave the
        // scene first.
        play->removeFromParent();
    }
}

TEST_F(ChatStory, ASecondNotificationReplacesTheFirstAtOnce) {
    // Condition 3 on a row makes its step follow the one before without a tap. Here one tap
    // therefore runs steps 2 and 3, and the second notification falls into the slide of the first.
    writeScript("1", {{.text = "一"},
                      {.action = kNotification, .text = "line_20"},
                      {.action = kNotification, .condition = 3, .text = "line_23"},
                      {.text = "二"}});
    Layer_GamePlay* play = startStory("1", 1);
    advance(2.0);
    tapThroughText();
    advance(0.2);  // the first is still sliding down
    // Only the count shows that the first banner left the tree; the pointer alone would look right
    // even with two banners on screen.
    EXPECT_EQ(banners(play), 1);
    ASSERT_NE(banner(play), nullptr);
    EXPECT_EQ(banner(play)->actionTag(), 23);
}

TEST_F(ChatStory, TappingTheBannerSlidesTheConversationInWithoutMovingTheStoryOn) {
    writeScript("1", {{.text = "一"}, {.action = kNotification, .text = "line_23"}, {.text = "二"}});
    Layer_GamePlay* play = startStory("1", 1);
    advance(2.0);
    tapThroughText();
    // At 1.0 s the banner rests in its place, between the 0.5 s it needs to come down and the 2.5
    // s at which it is still held, so its position is a steady target.
    advance(1.0);
    engine::ImageButton* b = banner(play);
    ASSERT_NE(b, nullptr);
    // The banner's position is relative to the story layer, while the tap needs a point in world
    // coordinates.
    harness().tap(play->toWorld(b->position()));
    EXPECT_EQ(storedStep(), 2);
    // Both the kept pointer and the child must be gone, otherwise a second tap could land on a
    // banner whose conversation is already open.
    EXPECT_EQ(banner(play), nullptr);
    EXPECT_EQ(banners(play), 0);
    Layer_LineMessageDetail* chat = chatOf(play);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->openingKind(), ActionId::ChatNotification);
    EXPECT_EQ(chat->titleLabel()->text(), "ゆり");
    // Right after the tap the conversation still stands more than 80% of the screen width to the
    // right; 0.3 s later it has arrived at the origin.
    EXPECT_GT(chat->position().x, play->screenOrigin.x + play->screenSize.width * 0.8f);
    advance(0.3);
    EXPECT_EQ(chat->position(), (engine::Vec2{0, 0}));
    EXPECT_EQ(storedStep(), 2);
    // A conversation opened from the banner has no message arriving, so the next tap goes through
    // it and moves the story to step 3.
    EXPECT_FALSE(chat->isSwallowingTouches());
    tapStory();
    EXPECT_EQ(storedStep(), 3);
}

// --- the conversation-list picture ---------------------------------------------------------

TEST_F(ChatStory, ChatListShowsItsPictureOverWhite) {
    // The second row names a picture that does not exist, to show that the list layer still opens
    // without it.
    writeScript("1", {{.action = kChatList, .image = "img_line_list_natsumi"},
                      {.action = kChatList, .image = "no_such_picture"}});
    Layer_GamePlay* play = startStory("1", 1);
    advance(1.0);
    auto* list = dynamic_cast<Layer_ListLineMessage*>(play->findChild(Layer_GamePlay::kTagAppLayer));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->screenCover->isVisible());
    EXPECT_EQ(list->screenCover->color(), (engine::Color3{255, 255, 255}));
    int pictures = 0;
    for (engine::Node* child : list->children()) {
        // Matches the picture by name and by its z-order of 3 together, so a copy at another depth
        // would not count.
        pictures += child->describe() == "img_line_list_natsumi.png" && child->zOrder() == 3;
    }
    EXPECT_EQ(pictures, 1);
    tapStory();
    advance(1.0);
    // Looked up again because the second step may have put a new layer in place of the one that
    // list pointed to.
    list = dynamic_cast<Layer_ListLineMessage*>(play->findChild(Layer_GamePlay::kTagAppLayer));
    ASSERT_NE(list, nullptr);
    for (engine::Node* child : list->children()) {
        // The phone screen's own sprite belongs to the layer whatever the step names; any other
        // sprite would stand for the missing picture.
        if (child == list->phoneScreenSprite) continue;
        EXPECT_NE(child->typeName(), "Sprite");
    }
}

// --- menu buttons while an app or a veil is up ----------------------------------------------

TEST_F(ChatStory, MenuButtonsDoNothingWhileAnAppIsUp) {
    writeScript("1", {{.text = "一"}, {.action = kOpenChat, .text = "line_20"}, {.text = "二"}});
    // Starts directly at step 2, so the wait only has to cover the opening of the conversation.
    Layer_GamePlay* play = startStory("1", 2);
    advance(1.5);
    ASSERT_NE(chatOf(play), nullptr);
    // The handlers are called directly, with no tap in between, so the refusal has to come from
    // the handlers themselves and not from the conversation covering the buttons.
    play->onClickPauseMenu(nullptr);
    play->onClickLogMenu(nullptr);
    play->openLayerDictionary(nullptr);
    EXPECT_FALSE(hasPauseMenu(play));
    tapStory();  // the talk step removes the app: the menu opens again
    ASSERT_EQ(chatOf(play), nullptr);
    play->onClickPauseMenu(nullptr);
    EXPECT_TRUE(hasPauseMenu(play));
}

// --- the timeline jump ----------------------------------------------------------------------

TEST_F(ChatStory, TimelineJumpShowsTheHomeScreenForItsTimeAndRefusesTaps) {
    writeScript("1", {{.text = "一"}, {.action = kTimeline, .text = "tuitter_1_4"}, {.text = "二"}});
    Layer_GamePlay* play = startStory("1", 1);
    advance(2.0);
    tapThroughText();
    // The home screen is a child of the root and not of the story, which shrinks to nothing during
    // the jump and would shrink its children with it.
    engine::Node* home = root()->findChild(Layer_GamePlay::kTagHomeScreen);
    ASSERT_NE(dynamic_cast<Layer_SelectApp*>(home), nullptr);
    EXPECT_EQ(home->zOrder(), 1);
    EXPECT_FLOAT_EQ(home->scaleX(), 1.2f);
    // By 0.5 s the home screen has settled from scale 1.2 to 1 and the story has shrunk to 0. The
    // two taps, at 0.5 s and at 1.5 s, must both leave the stored step at 2.
    advance(0.5);
    EXPECT_FLOAT_EQ(home->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(play->scaleX(), 0.0f);
    tapStory();
    advance(1.0);  // 1.5 s: growing back
    tapStory();
    EXPECT_EQ(storedStep(), 2);
    EXPECT_NE(root()->findChild(Layer_GamePlay::kTagHomeScreen), nullptr);
    // At 1.65 s the jump is over: the home screen is gone, the story has its full size, and the
    // next tap counts again.
    advance(0.15);
    EXPECT_EQ(root()->findChild(Layer_GamePlay::kTagHomeScreen), nullptr);
    EXPECT_FLOAT_EQ(play->scaleX(), 1.0f);
    EXPECT_FALSE(play->isChangeRunningOrWaiting());
    tapStory();
    EXPECT_EQ(storedStep(), 3);
}

TEST_F(ChatStory, TheHomeScreenGoesWithAStoryThatLeavesDuringTheJump) {
    writeScript("1", {{.text = "一"}, {.action = kTimeline, .text = "tuitter_1_4"}, {.text = "二"}});
    Layer_GamePlay* play = startStory("1", 1);
    advance(2.0);
    tapThroughText();
    // 0.8 s lies in the middle of the jump, with the home screen up and the story still to grow
    // back.
    advance(0.8);
    ASSERT_NE(root()->findChild(Layer_GamePlay::kTagHomeScreen), nullptr);
    // As the home screen is no child of the story, removing the story does not take it along by
    // itself; left behind, it would cover whatever comes next. The 2 s that follow outlast the
    // rest of the jump.
    play->removeFromParent();
    advance(2.0);
    EXPECT_EQ(root()->findChild(Layer_GamePlay::kTagHomeScreen), nullptr);
}

// The jump keeps the story busy for its whole time, also when a fade that ran before it ends in
// the middle of it, and a step that follows at once opens its app after the jump.
TEST_F(ChatStory, TheJumpsBusyTimeIsItsOwnAndTheStepAfterItKeepsItsApp) {
    struct Case {
        int after;
        const char* text;
    };
    for (const Case& c : {Case{kArrives, "line_20"}, Case{kOpenChat, "line_21"}}) {
        SCOPED_TRACE(c.after);
        writeScript("1", {{.action = kChatList, .image = "img_line_list_natsumi"},
                          {.action = kTimeline, .condition = 3, .text = "tuitter_1_4"},
                          {.action = c.after, .condition = 3, .text = c.text},
                          {.text = "おわり"}});
        Layer_GamePlay* play = startStory("1", 1);  // the list's fade runs 0 to 1.0 s
        advance(0.7);
        // At 0.7 s the jump already runs while the fade of step 1 still has 0.3 s to go, which is
        // the overlap this test needs.
        ASSERT_TRUE(play->isJumpRunning());
        advance(0.5);  // 1.2 s: the fade has ended, the jump has not
        // If the end of the fade cleared the busy state for both, this would read false and the
        // tap below would move the story on in mid-jump.
        EXPECT_TRUE(play->isChangeRunningOrWaiting());
        tapStory();
        EXPECT_EQ(storedStep(), 2);
        advance(4.0);
        // Step 3 followed by itself once the jump ended. Step 4 has no condition 3 and waits for a
        // tap, so the number stays at 3 and the app stays up.
        EXPECT_EQ(storedStep(), 3);
        EXPECT_NE(chatOf(play), nullptr);
        play->removeFromParent();
    }
}

// --- animation ------------------------------------------------------------------------------

class Animation : public ChatStory {
  protected:
    // The animation's frames lie in a sheet of their own, loaded after the chat set-up and dropped
    // before its tear-down.
    void SetUp() override {
        ChatStory::SetUp();
        Utils::loadUpSpriteFrameCached("novel_gif_0001.plist");
    }
    void TearDown() override {
        Utils::removeSpriteFrameCached("novel_gif_0001.plist");
        ChatStory::TearDown();
    }
    static engine::Sprite* picture(Layer_GamePlay* play) {
        return dynamic_cast<engine::Sprite*>(play->findChild(Layer_GamePlay::kTagAnimation));
    }
};

TEST_F(Animation, LoopsItsFramesOverThreeSecondsOnTheStillBackground) {
    writeDataFile("gif_data.csv", "name,first,last\ngif_rain,1,6\n");
    writeScript("0", {{.text = "一"}, {.action = kAnimation, .image = "gif_rain"}, {.text = "二"}});
    Layer_GamePlay* play = startStory("0", 1);
    advance(2.0);
    tapThroughText();
    // As with the conversation, 0.45 s and 0.55 s lie on either side of the black midpoint, where
    // the picture is put up.
    advance(0.45);
    EXPECT_EQ(picture(play), nullptr);
    advance(0.1);
    engine::Sprite* gif = picture(play);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->zOrder(), 1);
    // The still picture stays visible in the background at the same place, and the looping sprite
    // lies over it.
    EXPECT_EQ(gif->position(), play->phoneScreenSprite->position());
    EXPECT_TRUE(play->phoneScreenSprite->isVisible());
    EXPECT_EQ(play->phoneScreenSprite->describe(), "gif_rain.png");
    // Six frames, half a second each, again and again.
    const double start = 0.05;
    // The first look falls about 0.05 s after the animation began, so each sample lies just inside
    // its half-second frame and not on a border. The seventh comes at 3.05 s and must show frame 1
    // again.
    const char* expected[] = {"gif_rain1.png", "gif_rain2.png", "gif_rain3.png", "gif_rain4.png",
                              "gif_rain5.png", "gif_rain6.png", "gif_rain1.png", "gif_rain2.png"};
    double at = start;
    for (const char* frame : expected) {
        EXPECT_EQ(gif->describe(), frame) << at;
        advance(0.5);
        at += 0.5;
    }
    // The next step takes the animation away.
    tapStory();
    EXPECT_EQ(picture(play), nullptr);
}

// Odd frame ranges never divide by zero or walk billions of numbers: what is found is shown.
TEST_F(Animation, RangesCountTheFramesFoundAtMostAThousand) {
    struct Case {
        const char* row;
        int frames;  // 0: no picture, 1: a still one
    };
    // The sheet has frames 1 to 6. A reversed range and one beyond the sheet find nothing; 3 to 3
    // finds one; 5 to 9 finds only 5 and 6. From 1 to the largest int the six are met early,
    // before the walk is cut off, while from the smallest int it is cut off long before it reaches
    // 1. That last range also has more numbers than an int can count.
    const Case cases[] = {{"gif_rain,6,1", 0},
                          {"gif_rain,100,200", 0},
                          {"gif_rain,3,3", 1},
                          {"gif_rain,1,2147483647", 6},
                          {"gif_rain,-2147483648,2147483647", 0},
                          {"gif_rain,5,9", 2},
                          {"other,1,6", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        writeDataFile("gif_data.csv", std::string("name,first,last\n") + c.row + "\n");
        writeScript("0", {{.action = 5}});
        Layer_GamePlay* play = startStory("0", 1);
        // Called directly, so the picture can be checked at once without waiting for the midpoint
        // of a change.
        play->displayGif("gif_rain");
        engine::Sprite* gif = picture(play);
        if (c.frames == 0) {
            EXPECT_EQ(gif, nullptr);
        } else {
            ASSERT_NE(gif, nullptr);
            // A single frame needs no animation, so that sprite must run no action at all.
            EXPECT_EQ(gif->actionCount(), c.frames > 1 ? 1 : 0);
            // One pass takes 3 s whatever the number of frames.
            const std::string first = gif->describe();
            // With 6 frames this is 0.51 s, just inside the second frame; with 2 frames it is 1.51
            // s. The extra 0.01 s keeps the look off the border between frames.
            advance(3.0 / c.frames + 0.01);
            if (c.frames > 1) {
                EXPECT_NE(gif->describe(), first);
            }
            // Brings the total to 3.01 s for each number of frames, just past one full pass, so
            // the first frame must be back.
            advance(3.0 - 3.0 / c.frames);
            EXPECT_EQ(gif->describe(), first);
        }
        play->removeFromParent();
    }
}

// --- step texts -----------------------------------------------------------------------------

TEST(StepTexts, NumbersAfterTheWordCountCharactersAndShortTextsReadZero) {
    struct Case {
        const char* text;
        int number;
    };
    // The number starts after a word of four characters and a separator. "らいんの_34" has such a word
    // too, but its kana take three bytes each, so counting five bytes would land inside the second
    // one. Texts too short for a number, and "line_x" with no digit there, read 0.
    for (const Case& c : {Case{"line_12", 12}, Case{"line_", 0}, Case{"line", 0}, Case{"", 0},
                          Case{"らいんの_34", 34}, Case{"ら", 0}, Case{"line_x", 0}}) {
        EXPECT_EQ(numberAfterWord(c.text), c.number) << c.text;
    }
    struct Rows {
        const char* text;
        int first, last;
    };
    // Here the word has seven characters, in Latin letters or in kana. One number alone, as in
    // "tuitter_5", is both first and last row. "つい_1_2" is too short in characters though it has
    // ten bytes, so it must read 0 and 0.
    for (const Rows& c : {Rows{"tuitter_1_4", 1, 4}, Rows{"tuitter_12_40", 12, 40},
                          Rows{"ついったーです_3_7", 3, 7}, Rows{"tuitter_5", 5, 5},
                          Rows{"tw_1_2", 0, 0}, Rows{"つい_1_2", 0, 0}, Rows{"", 0, 0}}) {
        const TimelineRows rows = timelineRowsOf(c.text);
        EXPECT_EQ(rows.first, c.first) << c.text;
        EXPECT_EQ(rows.last, c.last) << c.text;
    }
}

// --- deferred screen changes ----------------------------------------------------------------

// A step whose change has to wait for a running one holds back the steps after it, so its
// midpoint can never remove what they put up.
TEST_F(ChatStory, AWaitingChangeNeverClearsALaterStep) {
    // Step 2 starts while the change of step 1 still runs, so its own change has to wait, and step
    // 3 asks to follow at once.
    writeScript("1", {{.action = kShowPicture, .image = "img_pic_phone_found"},
                      {.action = kShowPicture, .condition = 3, .image = "img_pic_phone_found"},
                      {.action = kTalk, .condition = 3, .text = "あとの台詞"}});
    Layer_GamePlay* play = startStory("1", 1);
    advance(4.0);
    // After 4 s the talk step is the current one, and neither a picture layer nor a mask is left
    // over. The pause menu opening shows that the story no longer counts an app as up.
    EXPECT_EQ(storedStep(), 3);
    EXPECT_EQ(play->findChild(Layer_GamePlay::kTagAppLayer), nullptr);
    EXPECT_EQ(play->findChild(Layer_GamePlay::kTagMask), nullptr);
    play->onClickPauseMenu(nullptr);
    EXPECT_TRUE(hasPauseMenu(play));
}

TEST_F(ChatStory, AChoiceAfterAWaitingChangeKeepsItsQuestionAndButtons) {
    // The two files that the answers lead to are written first, so that the choice names scripts
    // that exist.
    writeScript("2A", {{.text = "A"}});
    writeScript("2B", {{.text = "B"}});
    const std::string question =
        "長い問いかけの文章が一文字ずつ現れていく。その途中で前の段の画面の切り替えが"
        "終わっても、問いは消えてはならない。";
    // The list's change has to wait for that of the picture, and the choice wants to follow the
    // list at once. If it did not wait, the list's midpoint would clear the mask and the buttons.
    writeScript("1", {{.action = kShowPicture, .image = "img_pic_phone_found"},
                      {.action = kChatList, .condition = 3, .image = "img_line_list_natsumi"},
                      {.action = kChoice,
                       .condition = 3,
                       .text = question,
                       .choiceOne = "はい",
                       .choiceTwo = "いいえ",
                       .fileOne = "2A",
                       .fileTwo = "2B"}});
    Layer_GamePlay* play = startStory("1", 1);
    // Enough for both changes and for the whole question to appear. Nobody answers, so the story
    // must still stand at step 3 with its mask and buttons up.
    advance(15.0);
    EXPECT_EQ(storedStep(), 3);
    EXPECT_NE(play->findChild(Layer_GamePlay::kTagMask), nullptr);
    EXPECT_NE(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
}

}  // namespace
}  // namespace story_test
