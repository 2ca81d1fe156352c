// Shared set-up of the chat tests: the story fixture with the chat sheet loaded, the chat users
// written, and helpers to write a chat log and to look into a conversation's list items.
#pragma once

#include <string>
#include <vector>

#include "engine/render/label.h"
#include "engine/widgets/list_area.h"
#include "game/phone/Layer_LineMessageDetail.h"
#include "game/phone/LineMessage.h"
#include "tests/game/story/story_fixture.h"

namespace story_test {

// One row of the chat log; the scene is "1" and the history flag clear unless given.
struct ChatRow {
    int id;
    int from, to;
    std::string text;
    std::string scene = "1";
    bool clear = false;
    std::string date = "4/1 8:00";
};

class ChatTest : public StoryTest {
  protected:
    static constexpr const char* kChatSheet = "novel_fake_0002.plist";

    void SetUp() override {
        StoryTest::SetUp();
        Utils::loadUpSpriteFrameCached(kChatSheet);
        engine::Device::instance().clearRecord();
        game().setCurrentGameScene("1");
        writeDataFile("line_user.csv",
                      "id,avatar,name\n"
                      "1,avatar_hikaru,ヒカル\n"
                      "2,avatar_natsumi,なつみ\n"
                      "3,avatar_yuri,ゆり\n"
                      "4,avatar_nobody,ヒカル先輩\n"
                      "5,,ヒカル\n");
    }
    void TearDown() override {
        Utils::removeSpriteFrameCached(kChatSheet);
        StoryTest::TearDown();
    }

    void writeChat(const std::vector<ChatRow>& rows) {
        std::string text = "id,from,to,text,date,chapter,clear_history\n";
        for (const ChatRow& r : rows) {
            text += std::to_string(r.id) + "," + std::to_string(r.from) + "," +
                    std::to_string(r.to) + "," + quoted(r.text) + "," + r.date + "," + r.scene +
                    "," + (r.clear ? "1" : "0") + "\n";
        }
        writeDataFile("line_message.csv", text);
    }

    // A conversation of its own on the root scene (the current scene is "1" unless set).
    Layer_LineMessageDetail* openChat(ActionId kind, int messageId) {
        Layer_LineMessageDetail* chat = Layer_LineMessageDetail::create(kind, messageId);
        EXPECT_NE(chat, nullptr);
        root()->addChild(chat, 6);
        return chat;
    }

    static std::vector<engine::Node*> items(Layer_LineMessageDetail* chat) {
        std::vector<engine::Node*> out;
        for (size_t i = 0; i < chat->listView()->itemCount(); ++i) {
            out.push_back(chat->listView()->item(i));
        }
        return out;
    }
    static std::vector<int> messageIds(Layer_LineMessageDetail* chat) {
        std::vector<int> out;
        for (const auto& m : chat->messages()) out.push_back(m->getMessageId());
        return out;
    }
    // The text of an item's bubble.
    static std::string bubbleText(engine::Node* item) {
        engine::Node* bubble = item->findChild(Layer_LineMessageDetail::kTagBubble);
        if (bubble == nullptr) return {};
        for (engine::Node* child : bubble->children()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->text();
        }
        return {};
    }
    static int markOpacity(engine::Node* item) {
        engine::Node* mark = item->findChild(Layer_LineMessageDetail::kTagReadMark);
        return mark ? mark->opacity() : -1;
    }
    size_t effectsNamed(const std::string& name) const {
        const auto& record = engine::AudioPlayer::instance().record();
        size_t n = 0;
        for (const auto& e : record.effects) n += e.name == name;
        for (const auto& e : record.unplayable) n += e == name;
        return n;
    }
};

}  // namespace story_test
