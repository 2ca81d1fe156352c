// Layer_LineMessageDetail: building the conversation from the chat log, its list items, and the
// arrival of a message.
#include "game/phone/Layer_LineMessageDetail.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/stage.h"
#include "engine/core/touch.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/nine_slice_sprite.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/list_area.h"
#include "game/base/GameWords.h"
#include "game/base/SoundController.h"
#include "game/base/Utils.h"
#include "game/base/PlayerName.h"
#include "game/phone/LineMessage.h"
#include "game/state/GameController.h"
#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvParser.h"

namespace act = engine::act;

namespace {

// The pads are totals, not per side. The text sits at the bubble's centre, so it gets 50 on the
// left and right and 20 above and below.
constexpr float kBubblePadWidth = 100;
constexpr float kBubblePadHeight = 40;
constexpr float kItemPad = 20;
constexpr float kEdge = 10;
constexpr float kBackInset = 10;
// Taken off half the list's width to get the widest a line of text may run. A 640 wide list wraps
// at 640 / 2 - 50 = 270, which makes the widest bubble 270 + 100 = 370.
constexpr float kWrapMargin = 50;

// Column positions in a message row. The enum is unscoped so that its values pass straight to
// getData as the column number.
enum MessageColumn : uint32_t { kFrom = 1, kTo = 2, kChapter = 5 };

// A null node measures 0 here and in height(), so the layout sums below hold without a branch when
// the back button or an avatar is absent.
float width(const engine::Node* n) {
    return n ? n->contentSize().width : 0.0f;
}
float height(const engine::Node* n) {
    return n ? n->contentSize().height : 0.0f;
}
// The height a list item takes in its list.
float itemHeight(const engine::Node* n) {
    // The scale counts because a scaled item takes scaled room, and its sign is dropped so a
    // flipped item still adds height rather than taking it away.
    return n ? n->contentSize().height * std::fabs(n->scaleY()) : 0.0f;
}

// The sender's avatar; a name without a picture shows the unknown avatar, and without that too
// there is no avatar at all.
engine::Sprite* avatarOf(const LineMessage& message) {
    // May return null. createItemListMessage checks for that before it tags, places or adds the
    // sprite.
    const std::string avatar = message.getFromUserAvatar();
    if (!avatar.empty()) {
        if (auto* sprite = engine::Sprite::create(avatar + ".png")) return sprite;
    }
    return engine::Sprite::create(Layer_LineMessageDetail::kUnknownAvatarFrame);
}

}  // namespace

Layer_LineMessageDetail* Layer_LineMessageDetail::create(ActionId kind, int messageId) {
    return engine::createAutoreleased<Layer_LineMessageDetail>(kind, messageId);
}

Layer_LineMessageDetail::~Layer_LineMessageDetail() = default;

std::vector<std::string> Layer_LineMessageDetail::firstFramePictures() {
    return {kBackgroundFrame, kBackFrame, kUnknownAvatarFrame};
}

bool Layer_LineMessageDetail::init(ActionId kind, int messageId) {
    // The kind and id are stored before Layer_Base::init() runs, so they are already in place for
    // whatever the base does with this object.
    kind_ = kind;
    messageId_ = messageId;
    listener_ = engine::TouchHandler::create();
    listener_->setSwallows(true);
    // Accepting every touch at its start is what lets the swallowing flag hold it back from the
    // layers beneath. The empty moved and ended handlers mean a held touch has no effect of its
    // own.
    listener_->began = [](engine::Touch&) { return true; };
    listener_->moved = [](engine::Touch&) {};
    listener_->ended = [](engine::Touch&) {};
    engine::Stage::instance().touches().attach(listener_.get(), this);
    return Layer_Base::init();
}

bool Layer_LineMessageDetail::isSwallowingTouches() const {
    // Reads false both before the listener exists and after stopSwallowing() has run.
    return listener_ && listener_->swallows();
}

void Layer_LineMessageDetail::stopSwallowing() {
    // Swallowing is switched on only in init(), so this is a one-way step and calling it twice
    // does no harm. Both the opening and a later arrival may reach it.
    if (listener_) listener_->setSwallows(false);
}

void Layer_LineMessageDetail::onClickBackMenu(engine::Node* /*sender*/) {}

// --- the screen ------------------------------------------------------------------------------

void Layer_LineMessageDetail::constructLayout() {
    // Runs once for the opening and again from addNewLineMessage() when the screen switches to
    // another conversation, so everything it needs must come from kind_ and messageId_.
    Layer_Base::constructLayout();
    const float x0 = screenOrigin.x, y0 = screenOrigin.y;
    const float w = screenSize.width, h = screenSize.height;

    screenCover->setColor({106, 148, 188});
    screenCover->setVisible(true);

    if (auto* background = engine::Sprite::create(kBackgroundFrame)) {
        background->setPosition(x0 + w / 2, y0 + h / 2);
        addChild(background, kZBackground);
    }

    engine::ImageButton* back = engine::ImageButton::create(kBackFrame);
    // A button without a normal picture is treated as no button at all: it is neither placed nor
    // added, and the bar, being twice the button's height, shrinks to 0.
    if (back != nullptr && !back->hasNormalImage()) back = nullptr;
    const float barHeight = 2 * height(back);
    auto* bar = engine::ColorLayer::create({37, 50, 69, 255}, {w, barHeight});
    bar->setPosition(x0, y0 + h - barHeight);
    addChild(bar, kZHeader);
    const float barMiddle = y0 + h - barHeight / 2;
    if (back != nullptr) {
        back->onClick([this](engine::Node* sender) { onClickBackMenu(sender); });
        back->setPosition(x0 + width(back) / 2 + kBackInset, barMiddle);
        addChild(back, kZButtons);
    }

    // The message id is only a first text. parseMessageData() replaces it with the other party's
    // name, so the label must exist before that call.
    title_ = engine::Label::create(std::to_string(messageId_), kTitleFont, kTitleFontSize);
    // The title is centred, so the room kept for the button is taken off both sides. With a 640
    // wide screen and a 40 wide button it is 640 - 2 * (40 + 10 + 10) = 520.
    titleRoom_ = w - 2 * ((back != nullptr ? width(back) : 0) + kBackInset + 10);
    title_->setPosition(x0 + w / 2, barMiddle);
    addChild(title_, kZButtons);

    const float banner = Utils::getBannerAdHeight();
    // The list fills what is left between the banner and the header bar. The floor of 0 keeps its
    // height from going negative on a very short screen.
    list_ = engine::ListArea::create({w, std::max(0.0f, h - barHeight - banner)});
    list_->setAnchorPoint({0, 0});
    list_->setPosition(x0, y0 + banner);
    list_->setSwallowsTouches(false);
    addChild(list_, kZList);

    // The order is fixed: parsing fills messages_ and needs title_ and titleRoom_, and showing
    // turns messages_ into items and needs list_.
    parseMessageData();
    showMessageList();
}

// --- the conversation ------------------------------------------------------------------------

bool Layer_LineMessageDetail::isParticipant(int fromId, int toId) const {
    // The pair matches in either direction. For a conversation between 1 and 2, rows 1 to 2 and 2
    // to 1 belong, while 1 to 3 does not.
    return (fromId == firstUserId_ && toId == secondUserId_) ||
           (fromId == secondUserId_ && toId == firstUserId_);
}

// Decided from the row's cells, so rows of other conversations cost no record and no user lookup.
bool Layer_LineMessageDetail::rowBelongs(const CsvParser& parser, int row,
                                         const std::string& scene) const {
    const auto r = static_cast<uint32_t>(row);
    if (parser.getData(r, kChapter) != scene) return false;
    return isParticipant(cellNumber(parser.getData(r, kFrom)), cellNumber(parser.getData(r, kTo)));
}

void Layer_LineMessageDetail::parseMessageData() {
    CsvParser parser(",");
    LineMessage::openChatFile(parser, LineMessage::kMessageFile);
    // The users are read once for the whole conversation.
    CsvParser users(",");
    LineMessage::openChatFile(users, LineMessage::kUserFile);

    // The newest message sets the conversation: its two user ids decide which older rows belong.
    // It is pushed even when its row was not found, so messages_ is never empty afterwards.
    engine::Retained<LineMessage> newest(LineMessage::create());
    const int newestRow = LineMessage::rowOfMessage(parser, messageId_);
    if (newestRow > 0) newest->parseDataAtTheRowFromCSV(&parser, newestRow, users);
    // Set after parsing so that the way the screen was opened has the last word on the newest
    // message. showMessageList() relies on this when it chooses who releases the touches.
    newest->setMessageType(kind_);
    firstUserId_ = newest->getFromUserId();
    secondUserId_ = newest->getToUserId();
    // Messages are appended newest first and messages_ is not cleared here, so a caller that
    // rebuilds the screen has to empty it beforehand.
    messages_.push_back(newest);

    if (!newest->getIsClearHistory()) {
        const std::string scene = GameController::getInstance().getCurrentGameScene();
        // Walks up the log from the row above the newest message. Row 0 is left out, just as the
        // newest message is parsed only from a row above 0.
        for (int row = newest->getRowNumberInLineData() - 1; row >= 1; --row) {
            if (!rowBelongs(parser, row, scene)) continue;
            engine::Retained<LineMessage> older(LineMessage::create());
            older->parseDataAtTheRowFromCSV(&parser, row, users);
            messages_.push_back(older);
            // The check comes after the push, so the clear-history row itself is still shown, as
            // the oldest message of the conversation.
            if (older->getIsClearHistory()) break;
        }
    }

    auto& game = GameController::getInstance();
    // If the message was sent to the current user, the title names its sender; otherwise it names
    // the receiver.
    const std::string other = newest->getToUserId() == game.getCurrentUserId()
                                  ? newest->getFromUserName()
                                  : newest->getToUserName();
    // Centred on the bar, clear of the back button on either side.
    engine::fitTextToWidth(*title_, speakerName(other), kTitleFont,
                           nameLimits(kTitleFontSize, titleRoom_));
}

// Builds one item without putting it in the list; the caller appends it. The children are found
// again by their tags, which is how slideIn() and fadeInReadMarks() reach them.
engine::Widget* Layer_LineMessageDetail::createItemListMessage(LineMessage* message) {
    auto* item = engine::createAutoreleased<engine::Widget>();
    const float listWidth = screenSize.width;
    const bool own = message->getFromUserId() == GameController::getInstance().getCurrentUserId();

    auto* text = engine::Label::create(withPlayerName(message->getMessageText()), kTextFont,
                                       kTextFontSize);
    text->setTextColor({0, 0, 0, 255});
    // The limit is set only on text that exceeds it, so a short message keeps its own width and
    // gets a narrow bubble. This has to happen before the bubble is measured, since wrapping
    // changes both width and height.
    const float limit = listWidth / 2 - kWrapMargin;
    if (width(text) > limit) text->setWidthLimit(limit);
    const engine::Size bubbleSize{width(text) + kBubblePadWidth,
                                  height(text) + kBubblePadHeight};

    // Without its picture the bubble is a bare holder of the text: the words still show.
    engine::Node* bubble = engine::NineSliceSprite::create(own ? kOwnBubble : kOtherBubble);
    if (bubble == nullptr) {
        bubble = engine::Node::create();
        // The positions below are the bubble's centre, so the plain holder needs a centred anchor
        // to land in the same place as the picture would.
        bubble->setAnchorPoint({0.5f, 0.5f});
    }
    bubble->setContentSize(bubbleSize);
    bubble->setTag(kTagBubble);
    text->setPosition(bubbleSize.width / 2, bubbleSize.height / 2);
    bubble->addChild(text);

    auto* date = engine::Label::create(message->getMessageDate(), kTextFont, kSmallFontSize);
    date->setTag(kTagDate);

    if (own) {
        auto* mark = engine::Label::create(game_words::word(kReadMarkText), kTextFont, kSmallFontSize);
        mark->setTag(kTagReadMark);
        item->setTag(kTagOwnItem);
        item->setContentSize({listWidth, bubbleSize.height + kItemPad});
        // The bubble ends 10 from the right edge. In a 640 wide list, a 300 wide bubble is centred
        // at 640 - 150 - 10 = 480.
        const engine::Vec2 b{listWidth - bubbleSize.width / 2 - kEdge,
                             item->contentSize().height / 2};
        // The date stands 10 to the left of the bubble, with its bottom edge 10 above the
        // bubble's.
        const engine::Vec2 d{b.x - bubbleSize.width / 2 - width(date) / 2 - kEdge,
                             b.y - bubbleSize.height / 2 + height(date) / 2 + kEdge};
        bubble->setPosition(b);
        date->setPosition(d);
        // The read mark sits directly on top of the date, with their right edges in line.
        mark->setPosition(d.x + width(date) / 2 - width(mark) / 2,
                          d.y + height(date) / 2 + height(mark) / 2);
        // The mark starts invisible and stays so until fadeInReadMarks() passes this item.
        mark->setOpacity(0);
        item->addChild(mark);
    } else {
        engine::Sprite* avatar = avatarOf(*message);
        item->setTag(kTagOtherItem);
        // The taller of avatar and bubble sets the height: an 80 high avatar beside a 70 high
        // bubble gives 80 + 20 = 100. Inside this branch the local name hides the itemHeight()
        // helper.
        const float itemHeight = std::max(height(avatar), bubbleSize.height) + kItemPad;
        item->setContentSize({listWidth, itemHeight});
        // Avatar and bubble are both hung 10 below the item's top, so a tall message grows
        // downward and the picture stays beside its first lines.
        const engine::Vec2 a{width(avatar) / 2 + kEdge, itemHeight - height(avatar) / 2 - kEdge};
        const engine::Vec2 b{a.x + width(avatar) / 2 + bubbleSize.width / 2 + kEdge,
                             itemHeight - bubbleSize.height / 2 - kEdge};
        bubble->setPosition(b);
        date->setPosition(b.x + bubbleSize.width / 2 + width(date) / 2 + kEdge,
                          b.y - bubbleSize.height / 2 + height(date) / 2 + kEdge);
        if (avatar != nullptr) {
            avatar->setTag(kTagAvatar);
            avatar->setPosition(a);
            item->addChild(avatar);
        }
    }
    item->addChild(bubble);
    item->addChild(date);
    return item;
}

void Layer_LineMessageDetail::fadeInReadMarks(size_t end) {
    // marksFaded_ only moves forward, so each item is handled once and a mark already shown does
    // not fade in again. The clamp keeps the count from running past the items really in the list.
    end = std::min(end, list_->itemCount());
    for (; marksFaded_ < end; ++marksFaded_) {
        engine::Node* item = list_->item(marksFaded_);
        if (item == nullptr) continue;
        if (engine::Node* mark = item->findChild(kTagReadMark)) {
            mark->startAction(act::fadeIn(kFadeSeconds));
        }
    }
}

// Moves an arriving item's pictures in from beside the screen: the player's own from the right,
// another's from the left. The date fades in after a pause.
void Layer_LineMessageDetail::slideIn(engine::Node* item, bool own, Callback afterBubble,
                                      Callback afterDate) {
    const float shift = own ? screenSize.width : -screenSize.width;
    auto slide = [shift](engine::Node* node, std::vector<engine::Action*> after) {
        if (node == nullptr) return;
        // The resting place is read before the node is moved off screen, because it is the target
        // of the slide back. Nodes must therefore be fully placed before slideIn() is called.
        const engine::Vec2 home = node->position();
        node->setPosition(home.x + shift, home.y);
        after.insert(after.begin(), act::moveTo(kSlideSeconds, home));
        node->startAction(act::chain(std::move(after)));
    };
    engine::Node* date = item->findChild(kTagDate);
    if (date != nullptr) date->setOpacity(0);
    if (!own) slide(item->findChild(kTagAvatar), {});
    // The sound and the scroll wait until the bubble is in place. A null entry stands for a step
    // that does not apply, such as the sound for another person's message.
    slide(item->findChild(kTagBubble),
          {own ? act::call([] { SoundController::getInstance().playSendMessageSound(); }) : nullptr,
           afterBubble ? act::call(std::move(afterBubble)) : nullptr});
    // The date travels unseen with the bubble, waits, then fades in, so afterDate runs about 0.3 +
    // 1.0 + 0.3 = 1.6 seconds after the start.
    slide(date, {act::delay(kDateHoldSeconds), act::fadeIn(kFadeSeconds),
                 afterDate ? act::call(std::move(afterDate)) : nullptr});
}

void Layer_LineMessageDetail::showMessageList() {
    const int self = GameController::getInstance().getCurrentUserId();
    // Every item is made first and the list placed once: placing it after each item would cost
    // the whole list per bubble. The height the list has reached at each item is summed as it
    // goes, which is what the list's inner height is at that moment.
    std::vector<engine::Node*> items;
    items.reserve(messages_.size());
    // messages_ is newest first and the list is oldest first, so the walk is backwards. Testing i
    // before lowering it lets the unsigned index stop at 0.
    for (size_t i = messages_.size(); i-- > 0;)
        items.push_back(createItemListMessage(messages_[i].get()));
    const size_t first = list_->itemCount();
    list_->append(items);
    float stacked = 0;
    size_t placed = 0;
    auto stack = [&](const engine::Node* n) {
        // The gap is added only between items: heights of 90 and 100 with a gap of 5 stack to 195.
        stacked += (placed++ > 0 ? list_->itemGap() : 0) + itemHeight(n);
    };
    for (size_t k = 0; k < first; ++k) stack(list_->item(k));

    for (size_t i = messages_.size(); i-- > 0;) {
        LineMessage* message = messages_[i].get();
        // Undoes the reversal: with three messages, i = 2 takes items[0] and i = 0 takes items[2].
        engine::Node* item = items[messages_.size() - 1 - i];
        const size_t index = first + messages_.size() - i;  // items up to and with this one
        stack(item);
        const bool own = message->getFromUserId() == self;

        if (message->getMessageType() != ActionId::ChatMessageArrives) {
            // A message from the other person shows that what stood above it was read, so the
            // marks up to here appear. Own messages after the last reply keep theirs hidden.
            if (!own) fadeInReadMarks(index);
            continue;
        }
        Callback scroll;
        // The list glides only when the items up to this one are taller than its window. The
        // callback runs after the slide, so it holds the list weakly and does nothing if the list
        // is gone.
        if (stacked > list_->contentSize().height) {
            engine::Weak<engine::ListArea> list(list_);
            scroll = [list] {
                if (engine::ListArea* l = list.get()) l->glideToEnd(kScrollSeconds, false);
            };
        }
        Callback release;
        // Only the newest message, at index 0, gives the touches back, once its date is visible.
        if (i == 0) release = [this] { stopSwallowing(); };
        if (!own) fadeInReadMarks(index - 1);
        slideIn(item, own, std::move(scroll), std::move(release));
    }
    // The counterpart of the release above: the newest message has the type kind_, so exactly one
    // of the two paths applies to an opening.
    if (kind_ != ActionId::ChatMessageArrives) stopSwallowing();
}

void Layer_LineMessageDetail::addNewLineMessage(int messageId) {
    CsvParser parser(",");
    LineMessage::openChatFile(parser, LineMessage::kMessageFile);
    engine::Retained<LineMessage> message(LineMessage::create());
    message->parseDataFromCSV(&parser, messageId);
    message->setMessageType(ActionId::ChatMessageArrives);

    // Compared with the pair that parseMessageData() stored, so the screen must have been built
    // before a message can be added.
    if (!isParticipant(message->getFromUserId(), message->getToUserId())) {
        // Another conversation: the whole screen is built again for it, its message arriving.
        kind_ = ActionId::ChatMessageArrives;
        messageId_ = messageId;
        // This drops the old title and list, so their pointers are cleared with them. messages_
        // and marksFaded_ describe the old list and must start afresh before constructLayout()
        // fills a new one.
        removeAllChildren();
        messages_.clear();
        marksFaded_ = 0;
        title_ = nullptr;
        list_ = nullptr;
        constructLayout();
        return;
    }
    // Goes to the front to keep messages_ newest first, while its item goes to the end of the
    // list.
    messages_.insert(messages_.begin(), message);
    engine::Widget* item = createItemListMessage(message.get());
    list_->append(item);
    // The list is laid out with the new item and moved to its end before the slide starts, so the
    // arrival is in view. That is why slideIn() gets no scroll callback below.
    list_->refreshLayout();
    list_->showEnd();

    const bool own = message->getFromUserId() == GameController::getInstance().getCurrentUserId();
    if (!own) fadeInReadMarks(list_->itemCount());
    slideIn(item, own, nullptr, [this] { stopSwallowing(); });
}
