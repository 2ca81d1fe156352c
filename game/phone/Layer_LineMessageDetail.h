// Layer_LineMessageDetail: the chat app's conversation screen. A header bar with a back button
// and the other party's name over a list of message bubbles: the player's own on the right with
// "既読" read marks, the other party's on the left with the sender's avatar. The visible history
// is built from the chat log (the rows above the newest message that belong to the same two
// people in the current scene, up to a clear-history row); a message that arrives while the
// conversation is open slides in.
//
// The conversation is seen from the current user id. The layer swallows touches while it opens
// (until an arriving message's date has faded in), then lets taps through to the story beneath;
// it never closes itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "game/base/Layer_Base.h"
#include "game/storydata/ActionId.h"

namespace engine {
class Label;
class ListArea;
class TouchHandler;
class Widget;
}  // namespace engine

class CsvParser;
class LineMessage;

class Layer_LineMessageDetail : public Layer_Base {
  public:
    // Tags inside one list item.
    static constexpr int kTagOwnItem = 115;
    static constexpr int kTagOtherItem = 116;
    static constexpr int kTagAvatar = 110;
    static constexpr int kTagDate = 111;
    static constexpr int kTagBubble = 112;
    static constexpr int kTagReadMark = 113;

    static constexpr int kZBackground = 3;
    static constexpr int kZHeader = 3;
    static constexpr int kZList = 3;
    static constexpr int kZButtons = 5;

    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kDateHoldSeconds = 1.0;
    static constexpr double kFadeSeconds = 0.3;
    static constexpr double kScrollSeconds = 0.3;

    static constexpr const char* kBackgroundFrame = "bg_line.png";
    static constexpr const char* kBackFrame = "icon_line_back.png";
    static constexpr const char* kUnknownAvatarFrame = "avatar_unknown_line.png";
    // The pictures it draws from its first frame, for decoding ahead of the step that opens it.
    static std::vector<std::string> firstFramePictures();
    static constexpr const char* kOwnBubble = "bg_message_chat_me.9.png";
    static constexpr const char* kOtherBubble = "bg_message_chat_friend.9.png";
    static constexpr const char* kTitleFont = "fonts/fakeappW6.ttc";
    static constexpr const char* kTextFont = "fonts/fakeappW3.ttc";
    static constexpr const char* kReadMarkText = "既読";
    static constexpr float kTitleFontSize = 36;
    static constexpr float kTextFontSize = 24;
    static constexpr float kSmallFontSize = 20;

    // `kind`: OpenChat (shown at once), ChatMessageArrives (the newest message arrives animated)
    // or ChatNotification (opened from the notification, shown at once).
    static Layer_LineMessageDetail* create(ActionId kind, int messageId);
    virtual bool init(ActionId kind, int messageId);
    ~Layer_LineMessageDetail() override;

    void constructLayout() override;
    // Builds the conversation: the newest message and its visible history, and the title.
    void parseMessageData();
    // Fills the list from the oldest message to the newest and runs the arrival animation.
    void showMessageList();
    engine::Widget* createItemListMessage(LineMessage* message);
    // A message arrives in the open conversation; between other people it switches to theirs.
    void addNewLineMessage(int messageId);
    // The back button: a tap changes nothing.
    void onClickBackMenu(engine::Node* sender);

    ActionId openingKind() const { return kind_; }
    int messageId() const { return messageId_; }
    // Newest first.
    const std::vector<engine::Retained<LineMessage>>& messages() const { return messages_; }
    engine::Label* titleLabel() const { return title_; }
    engine::ListArea* listView() const { return list_; }
    bool isSwallowingTouches() const;

    std::string typeName() const override { return "Layer_LineMessageDetail"; }

  private:
    using Layer_Base::init;

    bool isParticipant(int fromId, int toId) const;
    bool rowBelongs(const CsvParser& parser, int row, const std::string& scene) const;
    void stopSwallowing();
    // Fades in the read marks of the items before `end` that have not been faded in yet.
    void fadeInReadMarks(size_t end);
    void slideIn(engine::Node* item, bool own, Callback afterBubble, Callback afterDate);

    ActionId kind_ = ActionId::OpenChat;
    int messageId_ = 0;
    int firstUserId_ = 0;
    int secondUserId_ = 0;
    std::vector<engine::Retained<LineMessage>> messages_;
    engine::Label* title_ = nullptr;
    float titleRoom_ = 0;  // the width the title may take on the bar
    engine::ListArea* list_ = nullptr;
    engine::Retained<engine::TouchHandler> listener_;
    size_t marksFaded_ = 0;  // items [0, marksFaded_) have had their marks faded in
};
