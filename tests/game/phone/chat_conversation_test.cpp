// The conversation screen on its own: the history it builds from the chat log, its items and
// read marks, the title, the arrival animation with its sound and swallowed taps, messages
// arriving in the open conversation, and what missing data and pictures leave.
#include <gtest/gtest.h>

#include <filesystem>

#include "chat_fixture.h"
#include "game/app/GameScene.h"
#include "game/phone/Layer_ListLineMessage.h"
#include "engine/render/nine_slice_sprite.h"
#include "engine/render/sprite.h"
#include "game/phone/LineMessage.h"
#include "game/screens/Layer_ChangeName.h"
#include "game/state/AccessSettings.h"
#include "engine/widgets/image_button.h"

namespace story_test {
namespace {

constexpr const char* kSendSound = "send_message.mp3";

class Conversation : public ChatTest {};

// Rows of one log serving the history cases: natsumi (2) and the player (1), with rows of other
// scenes and other people between them, and two clear-history rows.
const std::vector<ChatRow> kLog = {
    {20, 2, 1, "一"},
    {21, 2, 1, "別の章", "2"},
    {22, 1, 2, "逆向き"},
    {23, 3, 1, "他人"},
    {24, 2, 1, "最新", "9"},
    {25, 2, 1, "消去", "1", true},
    {26, 1, 2, "後"},
    {27, 2, 1, "最新で消去", "1", true},
};

TEST_F(Conversation, HistoryIsTheRowsAboveOfTheSamePairAndSceneUpToAClearRow) {
    writeChat(kLog);
    struct Case {
        std::string scene;
        int newest;
        std::vector<int> shown;  // newest first
    };
    const Case cases[] = {
        // The newest row's own scene is not compared; other scenes and people are skipped and
        // the walk goes on, down to data row 1; swapped sender and receiver belong.
        {"1", 24, {24, 22, 20}},
        {"2", 24, {24, 21}},
        {"1", 26, {26, 25}},  // a clear row that belongs is shown, nothing above it
        {"1", 27, {27}},      // the newest row clears: only itself
        {"1", 20, {20}},      // the header is never a message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newest);
        game().setCurrentGameScene(c.scene);
        Layer_LineMessageDetail* chat = openChat(ActionId::OpenChat, c.newest);
        EXPECT_EQ(messageIds(chat), c.shown);
        ASSERT_EQ(items(chat).size(), c.shown.size());
        // The list runs from the oldest at the top to the newest.
        auto textOf = [](int id) {
            for (const ChatRow& r : kLog) {
                if (r.id == id) return r.text;
            }
            return std::string();
        };
        EXPECT_EQ(bubbleText(items(chat).front()), textOf(c.shown.back()));
        EXPECT_EQ(bubbleText(items(chat).back()), textOf(c.newest));
        chat->removeFromParent();
    }
}

TEST_F(Conversation, TheWalkReadsEachChatFileOncePerBuild) {
    std::vector<ChatRow> rows;
    for (int i = 0; i < 60; ++i) rows.push_back({100 + i, 1 + i % 2, 2 - i % 2, "行"});
    writeChat(rows);
    const size_t before = LineMessage::chatFileOpenings();
    Layer_LineMessageDetail* chat = openChat(ActionId::OpenChat, 159);
    EXPECT_EQ(items(chat).size(), 60u);
    EXPECT_EQ(LineMessage::chatFileOpenings() - before, 2u);
}

TEST_F(Conversation, OwnMessagesStandRightWithMarksAndOthersLeftWithAvatars) {
    writeChat({{30, 1, 2, "ひとつめ"},
               {31, 1, 2, "ふたつめ"},
               {32, 2, 1, "へんじ"},
               {33, 1, 2, "みっつめ"}});
    Layer_LineMessageDetail* chat = openChat(ActionId::OpenChat, 33);
    advance(0.35);
    const auto list = items(chat);
    ASSERT_EQ(list.size(), 4u);
    const float width = chat->screenSize.width;

    struct Expect {
        int tag;
        int mark;  // opacity, -1 for none
        const char* text;
    };
    const Expect expected[] = {{115, 255, "ひとつめ"},
                               {115, 255, "ふたつめ"},
                               {116, -1, "へんじ"},
                               {115, 0, "みっつめ"}};
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Node* item = list[i];
        EXPECT_EQ(item->tag(), expected[i].tag);
        EXPECT_EQ(markOpacity(item), expected[i].mark);
        EXPECT_EQ(bubbleText(item), expected[i].text);
        EXPECT_FLOAT_EQ(item->contentSize().width, width);
        engine::Node* bubble = item->findChild(Layer_LineMessageDetail::kTagBubble);
        engine::Node* date = item->findChild(Layer_LineMessageDetail::kTagDate);
        ASSERT_NE(bubble, nullptr);
        ASSERT_NE(date, nullptr);
        const engine::Size b = bubble->contentSize();
        if (expected[i].tag == 115) {
            EXPECT_EQ(item->findChild(Layer_LineMessageDetail::kTagAvatar), nullptr);
            EXPECT_EQ(item->children().front()->tag(), Layer_LineMessageDetail::kTagReadMark);
            EXPECT_FLOAT_EQ(item->contentSize().height, b.height + 20);
            EXPECT_FLOAT_EQ(bubble->position().x, width - b.width / 2 - 10);
            EXPECT_FLOAT_EQ(date->position().x,
                            bubble->position().x - b.width / 2 - date->contentSize().width / 2 - 10);
        } else {
            engine::Node* avatar = item->findChild(Layer_LineMessageDetail::kTagAvatar);
            ASSERT_NE(avatar, nullptr);
            EXPECT_EQ(avatar->describe(), "avatar_natsumi.png");
            const engine::Size a = avatar->contentSize();
            // A one-line bubble is lower than the avatar: the avatar sets the item's height.
            ASSERT_GT(a.height, b.height);
            EXPECT_FLOAT_EQ(item->contentSize().height, a.height + 20);
            EXPECT_EQ(avatar->position(), (engine::Vec2{a.width / 2 + 10,
                                                        item->contentSize().height - a.height / 2 - 10}));
            EXPECT_FLOAT_EQ(bubble->position().x, avatar->position().x + a.width / 2 + b.width / 2 + 10);
            EXPECT_FLOAT_EQ(date->position().x,
                            bubble->position().x + b.width / 2 + date->contentSize().width / 2 + 10);
        }
    }
    // Opened at once: taps go through to the story.
    EXPECT_FALSE(chat->isSwallowingTouches());
}

TEST_F(Conversation, ALongTextWrapsAndItsBubbleIsHalfTheListAndFifty) {
    const std::string longText(60, 'w');
    writeChat({{40, 2, 1, longText}, {41, 1, 2, "短い"}});
    Layer_LineMessageDetail* chat = openChat(ActionId::OpenChat, 41);
    const auto list = items(chat);
    engine::Node* bubble = list[0]->findChild(Layer_LineMessageDetail::kTagBubble);
    const float half = chat->screenSize.width / 2;
    EXPECT_FLOAT_EQ(bubble->contentSize().width, half + 50);
    EXPECT_LT(list[1]->findChild(Layer_LineMessageDetail::kTagBubble)->contentSize().width,
              half + 50);
    // A bubble taller than the avatar sets the item's height.
    EXPECT_FLOAT_EQ(list[0]->contentSize().height, bubble->contentSize().height + 20);
}

TEST_F(Conversation, TitleAndTextsShowThePlayersName) {
    game().setUserName("アキラ");
    writeChat({{50, 1, 2, "ヒカルです、ヒカル"}, {51, 5, 1, "x"}, {52, 1, 4, "y"}});
    struct Case {
        int id;
        const char* title;
    };
    // Seen from user 1: the title is the other side, whichever way the newest message goes.
    for (const Case& c : {Case{50, "なつみ"}, Case{51, "アキラ"}, Case{52, "ヒカル先輩"}}) {
        SCOPED_TRACE(c.id);
        Layer_LineMessageDetail* chat = openChat(ActionId::OpenChat, c.id);
        EXPECT_EQ(chat->titleLabel()->text(), c.title);
        if (c.id == 50) {
            EXPECT_EQ(bubbleText(items(chat)[0]), "アキラです、アキラ");
        }
        chat->removeFromParent();
    }
}

// The longest name the name field accepts, in wide letters and in kana, stays on the title bar
// between the back button and the bar's right end at every text size, cut with an ellipsis;
// a short name keeps the title's size.
TEST_F(Conversation, AnyAcceptedNameFitsTheTitleBarAtEveryTextSize) {
    std::string kana, wide;
    while (kana.size() < 3 * Layer_ChangeName::kMaxNameLength) kana += "さ";
    while (wide.size() < Layer_ChangeName::kMaxNameLength) wide += "W";
    writeChat({{60, 5, 1, "x"}});  // from user 5, the player: the title is the player's name
    for (const int percent : {100, 125, 150}) {
        for (const std::string& name : {std::string("ミナ"), kana, wide}) {
            SCOPED_TRACE(std::to_string(percent) + "% " + name);
            access_options::setTextSizePercent(percent);
            game().setUserName(name);
            Layer_LineMessageDetail* chat = openChat(ActionId::OpenChat, 60);
            harness().advanceFrames(1);
            const engine::Label* title = chat->titleLabel();
            const engine::Rect box = title->boundingBox();
            const float screenRight = chat->screenOrigin.x + chat->screenSize.width;
            const float screenTop = chat->screenOrigin.y + chat->screenSize.height;
            int backButtons = 0;
            for (engine::Node* child : chat->children()) {
                if (dynamic_cast<engine::ImageButton*>(child) == nullptr) continue;
                ++backButtons;
                EXPECT_GE(box.minX(), child->boundingBox().maxX()) << "clear of the back button";
                EXPECT_LE(box.maxX(), screenRight - child->boundingBox().maxX() +
                                          chat->screenOrigin.x)
                    << "as far from the right end";
                EXPECT_GE(box.minY(), screenTop - 2 * child->boundingBox().size.height)
                    << "on the bar";
            }
            EXPECT_EQ(backButtons, 1);
            EXPECT_LE(box.maxY(), screenTop);
            EXPECT_GE(title->fontSize(), Layer_LineMessageDetail::kTitleFontSize * 0.6f - 0.01f);
            if (name == "ミナ") {
                EXPECT_EQ(title->text(), name);
                EXPECT_FLOAT_EQ(title->fontSize(), Layer_LineMessageDetail::kTitleFontSize);
            } else {
                EXPECT_EQ(title->text().substr(title->text().size() - 3), "…") << title->text();
            }
            chat->removeFromParent();
        }
    }
}

TEST_F(Conversation, AnOwnMessageArrivingSlidesInWithTheSendSoundAndHoldsTaps) {
    writeChat({{60, 2, 1, "来る？"}, {61, 1, 2, "行く"}});
    Layer_LineMessageDetail* chat = openChat(ActionId::ChatMessageArrives, 61);
    engine::Node* item = items(chat).back();
    engine::Node* bubble = item->findChild(Layer_LineMessageDetail::kTagBubble);
    engine::Node* date = item->findChild(Layer_LineMessageDetail::kTagDate);
    const float home = item->contentSize().width - bubble->contentSize().width / 2 - 10;
    EXPECT_FLOAT_EQ(bubble->position().x, home + chat->screenSize.width);
    EXPECT_EQ(date->opacity(), 0);
    EXPECT_TRUE(chat->isSwallowingTouches());

    advance(0.25);
    EXPECT_EQ(effectsNamed(kSendSound), 0u);
    advance(0.1);
    EXPECT_EQ(effectsNamed(kSendSound), 1u);
    EXPECT_FLOAT_EQ(bubble->position().x, home);
    advance(1.2);  // 1.55 s
    EXPECT_TRUE(chat->isSwallowingTouches());
    EXPECT_LT(date->opacity(), 255);
    advance(0.1);
    EXPECT_FALSE(chat->isSwallowingTouches());
    EXPECT_EQ(date->opacity(), 255);
    // The earlier message is the other side's: no mark anywhere.
    EXPECT_EQ(markOpacity(item), 0);
}

TEST_F(Conversation, AnothersMessageArrivingComesFromTheLeftWithoutSound) {
    writeChat({{70, 1, 2, "どこ？"}, {71, 2, 1, "ここ"}});
    Layer_LineMessageDetail* chat = openChat(ActionId::ChatMessageArrives, 71);
    engine::Node* item = items(chat).back();
    engine::Node* avatar = item->findChild(Layer_LineMessageDetail::kTagAvatar);
    ASSERT_NE(avatar, nullptr);
    EXPECT_LT(avatar->position().x, 0);
    EXPECT_EQ(markOpacity(items(chat).front()), 0);
    advance(0.35);
    EXPECT_GT(avatar->position().x, 0);
    EXPECT_EQ(markOpacity(items(chat).front()), 255);
    advance(1.5);
    EXPECT_EQ(effectsNamed(kSendSound), 0u);
    EXPECT_FALSE(chat->isSwallowingTouches());
}

TEST_F(Conversation, OpenedAtOnceATallConversationIsNotScrolled) {
    std::vector<ChatRow> rows;
    for (int i = 0; i < 30; ++i) rows.push_back({200 + i, 2 - i % 2, 1 + i % 2, "話"});
    writeChat(rows);
    for (ActionId kind : {ActionId::OpenChat, ActionId::ChatNotification}) {
        Layer_LineMessageDetail* chat = openChat(kind, 229);
        advance(1.0);
        ASSERT_GT(chat->listView()->maxScrollOffset(), 0);
        EXPECT_EQ(chat->listView()->scrollOffset(), 0);
        chat->removeFromParent();
    }
    // The mouse wheel over the list scrolls it, towards the newest messages and back.
    Layer_LineMessageDetail* wheeled = openChat(ActionId::OpenChat, 229);
    advance(0.1);
    engine::ListArea* list = wheeled->listView();
    const engine::Vec2 middle = list->toWorld({list->contentSize().width / 2,
                                               list->contentSize().height / 2});
    harness().turnWheel(middle, -2);
    advance(0.5);
    const float scrolled = list->scrollOffset();
    EXPECT_GT(scrolled, 0);
    harness().turnWheel(middle, 1);
    advance(0.5);
    EXPECT_GT(list->scrollOffset(), 0);
    EXPECT_LT(list->scrollOffset(), scrolled);
    wheeled->removeFromParent();
    // Arriving, the list glides to its newest message.
    Layer_LineMessageDetail* chat = openChat(ActionId::ChatMessageArrives, 229);
    advance(1.0);
    EXPECT_FLOAT_EQ(chat->listView()->scrollOffset(), chat->listView()->maxScrollOffset());
}

TEST_F(Conversation, MessagesArriveInTheOpenConversationOrSwitchIt) {
    writeChat({{80, 2, 1, "一"}, {81, 1, 2, "二"}, {82, 2, 1, "三"}, {83, 3, 1, "ゆりから"},
               {84, 2, 1, "別の章から", "5"}});
    Layer_LineMessageDetail* chat = openChat(ActionId::OpenChat, 81);
    advance(0.5);
    ASSERT_EQ(items(chat).size(), 2u);

    // The same two people: one more item at the bottom, no history read, any scene.
    chat->addNewLineMessage(84);
    chat->addNewLineMessage(82);
    ASSERT_EQ(items(chat).size(), 4u);
    EXPECT_EQ(bubbleText(items(chat)[2]), "別の章から");
    EXPECT_EQ(bubbleText(items(chat)[3]), "三");
    EXPECT_EQ(chat->listView()->scrollOffset(), chat->listView()->maxScrollOffset());
    advance(0.35);
    EXPECT_EQ(markOpacity(items(chat)[1]), 255);

    // Someone else: the screen is built again for that conversation, its message arriving.
    chat->addNewLineMessage(83);
    EXPECT_EQ(chat->titleLabel()->text(), "ゆり");
    ASSERT_EQ(items(chat).size(), 1u);
    engine::Node* date = items(chat)[0]->findChild(Layer_LineMessageDetail::kTagDate);
    EXPECT_EQ(date->opacity(), 0);
    advance(1.7);
    EXPECT_EQ(date->opacity(), 255);
    // Swallowing, once off, is never turned on again.
    EXPECT_FALSE(chat->isSwallowingTouches());
}

// Marks fade only where there are marks, and a new message fades only the marks not yet shown.
TEST_F(Conversation, ReadMarkFadesTouchOnlyMarksNotYetShown) {
    writeChat({{90, 1, 2, "a"}, {91, 2, 1, "b"}, {92, 1, 2, "c"}, {93, 2, 1, "d"}, {94, 2, 1, "e"}});
    Layer_LineMessageDetail* chat = openChat(ActionId::OpenChat, 93);
    advance(0.5);
    chat->addNewLineMessage(94);
    for (engine::Node* item : items(chat)) {
        if (item == items(chat).back()) continue;
        for (engine::Node* child : item->children()) {
            EXPECT_EQ(child->actionCount(), 0) << item->tag() << " " << child->tag();
        }
        EXPECT_EQ(item->actionCount(), 0);
    }
}

TEST_F(Conversation, MissingMessageUserAndAvatarLeaveTheUnknownAvatar) {
    writeChat({{95, 4, 1, "誰"}});
    struct Case {
        int id;
        const char* text;
        const char* title;
    };
    // An id without a row: one empty bubble on the left, no title, no history. A sender whose
    // avatar has no picture shows the unknown avatar.
    for (const Case& c : {Case{999, "", ""}, Case{95, "誰", "ヒカル先輩"}}) {
        SCOPED_TRACE(c.id);
        Layer_LineMessageDetail* chat = openChat(ActionId::OpenChat, c.id);
        ASSERT_EQ(items(chat).size(), 1u);
        engine::Node* item = items(chat)[0];
        EXPECT_EQ(item->tag(), Layer_LineMessageDetail::kTagOtherItem);
        EXPECT_EQ(bubbleText(item), c.text);
        EXPECT_EQ(chat->titleLabel()->text(), c.title);
        engine::Node* avatar = item->findChild(Layer_LineMessageDetail::kTagAvatar);
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->describe(), "avatar_unknown_line.png");
        chat->removeFromParent();
    }
    // Without the chat sheet there is no avatar picture at all, and no empty one either.
    Utils::removeSpriteFrameCached(kChatSheet);
    Layer_LineMessageDetail* chat = openChat(ActionId::OpenChat, 95);
    EXPECT_EQ(items(chat)[0]->findChild(Layer_LineMessageDetail::kTagAvatar), nullptr);
    EXPECT_EQ(bubbleText(items(chat)[0]), "誰");
}

// Pictures of the chat screens in the phone frame: a conversation whose last message has just
// arrived, a long one scrolled to its end, and the conversation-list picture.
TEST_F(Conversation, PicturesInThePhoneFrame) {
    const std::string shots = std::string(HB_BUILD_DIR) + "/phone-shots";
    std::filesystem::create_directories(shots);
    engine::Node* scene = GameScene::createScene();
    ASSERT_NE(scene, nullptr);
    harness().runScene(scene);
    harness().advanceFrames(2);
    game().setUserName("アキラ");
    std::vector<ChatRow> rows = {
        {1, 2, 1, "ヒカル、起きてる？", "1", false, "23:40"},
        {2, 1, 2, "起きてるよ。どうしたの？", "1", false, "23:41"},
        {3, 2, 1, "時計塔の鐘が鳴ったの。誰もいないはずなのに、三回も。窓から見たら、上の階に明かりが"
                  "ついてた。",
         "1", false, "23:42"},
        {4, 1, 2, "今から行く。そこで待ってて。", "1", false, "23:43"},
    };
    for (int i = 0; i < 12; ++i) rows.push_back({10 + i, 2 - i % 2, 1 + i % 2, "了解", "1", false, "0:0" + std::to_string(i % 10)});
    writeChat(rows);
    auto shoot = [&](engine::Node* layer, const std::string& name, double settle) {
        scene->addChild(layer, 5);
        advance(settle);
        const std::string path = shots + "/" + name + ".png";
        ASSERT_TRUE(harness().screenshot(path));
        EXPECT_GT(std::filesystem::file_size(path), 10000u);
        layer->removeFromParent();
    };
    shoot(Layer_LineMessageDetail::create(ActionId::ChatMessageArrives, 4), "chat_arrived", 2.0);
    shoot(Layer_LineMessageDetail::create(ActionId::ChatMessageArrives, 21), "chat_long_arrived",
          2.0);
    shoot(Layer_ListLineMessage::create("img_line_list_natsumi"), "chat_list", 0.1);
}

}  // namespace
}  // namespace story_test
