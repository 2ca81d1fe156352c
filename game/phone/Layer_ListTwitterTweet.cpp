// The timeline screen: header, the run of posts, one list item per post, and the splash.
#include "game/phone/Layer_ListTwitterTweet.h"

#include <algorithm>
#include <climits>

#include "engine/core/action.h"
#include "engine/core/stage.h"
#include "engine/render/glyphs_ahead.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/list_area.h"
#include "engine/widgets/panel.h"
#include "game/base/GameWords.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/base/Utils.h"
#include "game/base/PlayerName.h"
#include "game/state/GameController.h"
#include "game/storydata/CsvParser.h"

namespace act = engine::act;

namespace {

constexpr engine::Color4 kRuleColor{235, 239, 242, 255};
constexpr engine::Color4 kTitleColor{65, 65, 65, 255};
constexpr engine::Color4 kBlack{0, 0, 0, 255};
constexpr engine::Color4 kGrey{87, 107, 122, 255};
constexpr engine::Color4 kWhite{255, 255, 255, 255};
constexpr engine::Color4 kSplashColor{99, 172, 255, 255};
constexpr float kTitleFontSize = 36;
constexpr float kPostFontSize = 30;
constexpr float kCounterFontSize = 26;
constexpr float kRuleHeight = 2;
constexpr float kBackInset = 10;

constexpr const char* kReplyFrame = "icon_tw_reply.png";
constexpr const char* kRetweetFrame = "icon_tw_retweet.png";
constexpr const char* kFavFrame = "icon_tw_fav.png";
constexpr const char* kMenuMarkFrame = "icon_tw_vector.png";

// This helper and the ones below read the node without a null check. The optional post picture is
// therefore tested before it is measured.
float halfW(const engine::Node* n) {
    return n->contentSize().width / 2;
}
float halfH(const engine::Node* n) {
    return n->contentSize().height / 2;
}

engine::Label* makeLabel(const std::string& text, const char* font, float size,
                         engine::Color4 colour, float widthLimit = 0) {
    engine::Label* label = engine::Label::create(text, font, size, widthLimit);
    label->setTextColor(colour);
    return label;
}

// The edge helpers take a node's position as its centre, as all the placing in makePostItem()
// does. They give a meaningful result only once the node has been placed.
float right(const engine::Node* n) {
    return n->position().x + halfW(n);
}
float left(const engine::Node* n) {
    return n->position().x - halfW(n);
}

// Puts the handle 10 after the name, bottom-aligned with it. A handle too long for the room
// before the day is cut to one line of that width (and hidden when there is no room), so the
// two never overlap.
void placeHandle(engine::Label& handle, const engine::Node& name, float dayLeft) {
    // With the name ending at 300 and the day starting at 500, the handle starts at 310 and has
    // 500 - 10 - 310 = 180. One 240 wide is cut to 180.
    const float from = right(&name) + 10;
    const float room = dayLeft - 10 - from;
    if (handle.contentSize().width > room) {
        // The height is taken while the text is still one line. After the width limit it may wrap
        // and grow, and this value then holds it to the first line.
        const float lineHeight = handle.contentSize().height;
        // The room can be zero or negative when the name is long. The limit is kept at 1 or more,
        // and the label is hidden instead.
        handle.setWidthLimit(std::max(room, 1.0f));
        handle.setHeightLimit(lineHeight);
        handle.setVisible(room > 0);  // no room at all: the name reaches the day
    }
    // Uses the size after any cut, so the left edge stays at the same spot for short and long
    // handles.
    handle.setPosition(from + halfW(&handle),
                       name.position().y - halfH(&name) + halfH(&handle));
}

std::string counterText(const std::string& count) {
    return count.empty() ? "0" : count;
}

}  // namespace

// Brings a requested run into the file and always gives at least one row, with first no greater
// than last. With 10 data rows, 8 to 50 becomes 8 to 11, and 20 to 30 becomes 11 to 11. A reversed
// 5 to 3 becomes 3 to 3.
Layer_ListTwitterTweet::RowRange Layer_ListTwitterTweet::boundedRows(int firstRow, int lastRow,
                                                                     int dataRows) {
    // Row 0 is the header; one row past the end reads as the empty post.
    const long long end = static_cast<long long>(std::max(dataRows, 0)) + 1;
    // The sums are done in long long because dataRows may be INT_MAX, and adding 1 to that would
    // overflow an int. The results fit an int again, as neither exceeds the larger of lastRow and
    // 1.
    const long long last = std::min<long long>(std::max(lastRow, 1), end);
    const long long first = std::min<long long>(std::max(firstRow, 1), last);
    return {static_cast<int>(first), static_cast<int>(last)};
}

std::vector<std::string> Layer_ListTwitterTweet::firstFramePictures() {
    return {kBackFrame, kDefaultAvatarFrame};
}

Layer_ListTwitterTweet* Layer_ListTwitterTweet::create(ActionId kind, int firstRow, int lastRow) {
    return engine::createAutoreleased<Layer_ListTwitterTweet>(kind, firstRow, lastRow);
}

bool Layer_ListTwitterTweet::init(ActionId kind, int firstRow, int lastRow) {
    // The request is stored before the base init so that it is there for whatever that call does.
    // The touch listener follows only once the base has succeeded.
    kind_ = kind;
    firstRow_ = firstRow;
    lastRow_ = lastRow;
    if (!Layer_Base::init()) return false;

    touchListener_ = swallowEveryTouch();
    return true;
}

// --- screen ----------------------------------------------------------------------------------

void Layer_ListTwitterTweet::constructLayout() {
    // Builds the fixed parts first and the posts last. The header's height decides how much is
    // left for the list, and the title label must exist before the posts can name it.
    Layer_Base::constructLayout();
    screenCover->setColor({255, 255, 255});
    screenCover->setVisible(true);

    const float x0 = screenOrigin.x, y0 = screenOrigin.y;
    const float w = screenSize.width, h = screenSize.height;

    auto* back = engine::ImageButton::create(kBackFrame);
    back->onClick([this](engine::Node* sender) { onClickBackMenu(sender); });
    // The bar is twice as high as the back button, and the button is centred in it. A 50 high
    // button gives a bar of 100 with 25 free above and below.
    const float barHeight = back->contentSize().height * 2;
    const float barBottom = y0 + h - barHeight;

    auto* bar = engine::ColorLayer::create(kWhite, {w, barHeight});
    bar->setPosition(x0, barBottom);
    addChild(bar, kZHeaderBar);
    back->setPosition(x0 + halfW(back) + kBackInset, barBottom + barHeight / 2);
    addChild(back, kZHeaderControls);

    auto* rule = engine::ColorLayer::create(kRuleColor, {w, kRuleHeight});
    // The rule lies over the lowest 2 units of the bar, so it adds nothing to the header's height.
    rule->setPosition(x0, barBottom);
    addChild(rule, kZHeaderRule);

    titleLabel_ = makeLabel(game_words::word(kTitleText), kBoldFont, kTitleFontSize, kTitleColor);
    titleLabel_->setPosition(x0 + w / 2, back->position().y);
    // The title is centred, so the button's width and margins are taken off both sides: 640 - 2 *
    // (40 + 10 + 10) = 520 for a 40 wide button. showMessageList() fits the account name into
    // this.
    titleRoom_ = w - 2 * (2 * halfW(back) + kBackInset + 10);
    addChild(titleLabel_, kZHeaderControls);

    const float banner = Utils::getBannerAdHeight();
    // The list starts above the banner and ends under the bar; the floor of 0 covers a screen too
    // short for both.
    listView_ = engine::ListArea::create({w, std::max(h - barHeight - banner, 0.0f)});
    listView_->setSwallowsTouches(false);
    listView_->setPosition(x0, y0 + banner);
    addChild(listView_, kZList);

    // Parsing fills posts_ from the stored row range, and showMessageList() then reads posts_ to
    // make the items and the final title. Swapped, the list would be built from no posts.
    parseMessageData();
    showMessageList();
}

// --- posts -----------------------------------------------------------------------------------

void Layer_ListTwitterTweet::prepareTextsAhead(int firstRow, int lastRow) {
    // The posts are read in the idle work too: the file read is part of what it saves the frame.
    engine::Stage::instance().idleWork().add([firstRow, lastRow] {
        // The job captures just the two row numbers, by value, and opens the file itself. It
        // depends on no screen object, so it can run before the timeline is created.
        CsvParser parser(",");
        parser.openFile(TwitterData::kFileName, "\n");
        // One row is the header. The test for more than one row comes first because rowCount is
        // unsigned and subtracting from 0 would wrap, and the cap keeps the cast to int in range.
        const int dataRows = parser.rowCount() > 1
                                 ? static_cast<int>(std::min<size_t>(parser.rowCount() - 1, INT_MAX))
                                 : 0;
        // The same bounds as in parseMessageData(), so the glyphs prepared are those of the rows
        // the screen will show.
        const RowRange rows = boundedRows(firstRow, lastRow, dataRows);
        const std::string playerName = GameController::getInstance().getUserName();
        // One record is parsed over and over, since nothing but the glyphs is wanted from each
        // row.
        engine::Retained<TwitterData> post(TwitterData::create());
        // With no data rows, boundedRows() still gives 1 to 1, so the second condition is what
        // keeps the loop from running on an empty file.
        for (int row = rows.first; row <= rows.last && dataRows > 0; ++row) {
            post->parseDataFromCSV(&parser, row);
            const std::string name = withPlayerName(post->getUserName(), playerName);
            // Names are prepared at two sizes because an account name appears both in its post
            // and, for the last row, in the header title.
            engine::prepareGlyphsAhead(kBoldFont, kTitleFontSize, name);
            engine::prepareGlyphsAhead(kBoldFont, kPostFontSize, name);
            // The handle, day and text share a font and size, so they go in as one string. Font
            // and size must match those used in makePostItem(), or the glyphs prepared here are
            // not the ones drawn.
            engine::prepareGlyphsAhead(
                kRegularFont, kPostFontSize,
                "@" + withPlayerName(post->getUserNameId(), playerName) + post->getMessageDay() +
                    withPlayerName(post->getMessageText(), playerName));
            engine::prepareGlyphsAhead(kRegularFont, kCounterFontSize,
                                       counterText(post->getCommentNumber()) +
                                           counterText(post->getRetweetNumber()) +
                                           counterText(post->getLikeNumber()));
        }
        return false;
    });
}

void Layer_ListTwitterTweet::parseMessageData() {
    // Emptied first so that parsing again replaces the posts instead of adding to them.
    posts_.clear();
    CsvParser parser(",");
    parser.openFile(TwitterData::kFileName, "\n");
    const int dataRows =
        parser.rowCount() > 1 ? static_cast<int>(std::min<size_t>(parser.rowCount() - 1, INT_MAX))
                              : 0;
    const RowRange rows = boundedRows(firstRow_, lastRow_, dataRows);
    // Both ends are included, hence the extra one: rows 8 to 11 are four posts.
    posts_.reserve(static_cast<size_t>(rows.last - rows.first) + 1);
    // Read from the last row up, so posts_.front() is the last row of the run. showMessageList()
    // depends on this order twice.
    for (int row = rows.last; row >= rows.first; --row) {
        // Unlike the idle work, each row needs a record of its own, because posts_ keeps them all.
        TwitterData* post = TwitterData::create();
        post->parseDataFromCSV(&parser, row);
        posts_.emplace_back(post);
    }
}

void Layer_ListTwitterTweet::showMessageList() {
    const std::string playerName = GameController::getInstance().getUserName();
    std::vector<engine::Node*> items;
    items.reserve(posts_.size());
    // Walking posts_ backwards undoes the reversed reading, so the items are appended in file
    // order.
    for (auto it = posts_.rbegin(); it != posts_.rend(); ++it) {
        items.push_back(makePostItem(**it, playerName));
    }
    listView_->append(items);
    // The title follows the walk, so it ends on the account of the last row.
    if (!posts_.empty()) {
        // The front post is the last row. The name is shortened or shrunk within nameLimits to
        // stay clear of the back button.
        engine::fitTextToWidth(*titleLabel_, withPlayerName(posts_.front()->getUserName(), playerName),
                               kBoldFont, nameLimits(kTitleFontSize, titleRoom_));
    }
}

// Works in two passes: first every part is created and measured, then the item's height is summed
// and the parts are placed from the top down. Heights count from the bottom edge, so nothing can
// be placed before the total is known. The caller adds the result to the list.
engine::Panel* Layer_ListTwitterTweet::makePostItem(const TwitterData& post,
                                                    const std::string& playerName) const {
    const float w = screenSize.width;
    const std::string avatarName = post.getIconAvatar();
    // A post that names no avatar gets the default picture, and any other name is taken as a .png
    // frame.
    engine::Sprite* avatar =
        spriteOrEmpty(avatarName.empty() ? std::string(kDefaultAvatarFrame) : avatarName + ".png");
    engine::Label* name =
        makeLabel(withPlayerName(post.getUserName(), playerName), kBoldFont, kPostFontSize, kBlack);
    engine::Label* handle =
        makeLabel("@" + withPlayerName(post.getUserNameId(), playerName), kRegularFont, kPostFontSize, kGrey);
    engine::Label* day = makeLabel(post.getMessageDay(), kRegularFont, kPostFontSize, kGrey);
    engine::Sprite* mark = spriteOrEmpty(kMenuMarkFrame);
    // The author's name has the row up to the day and the menu mark at its end.
    const float column = 2 * halfW(avatar) + 40;
    // What remains after the right margin, the mark, the day, their gaps and the text column's
    // start. On a 640 wide screen with an 80 avatar, a 20 mark and a 60 day: 640 - 20 - 20 - 5 -
    // 60 - 10 - 120 = 405. The handle takes what the name leaves over.
    const float nameRoom = w - 20 - 2 * halfW(mark) - 5 - 2 * halfW(day) - 10 - column;
    engine::fitTextToWidth(*name, name->text(), kBoldFont, nameLimits(kPostFontSize, nameRoom));
    // The 60 is the left margin, the gap after the avatar and the right margin, 20 each, so an 80
    // wide avatar on a 640 wide screen leaves 500. The floor of 1 keeps the wrap width positive.
    const float textWidth = std::max(w - avatar->contentSize().width - 60, 1.0f);
    engine::Label* text = makeLabel(withPlayerName(post.getMessageText(), playerName), kRegularFont,
                                    kPostFontSize, kBlack, textWidth);
    engine::Sprite* reply = spriteOrEmpty(kReplyFrame);
    engine::Sprite* retweet = spriteOrEmpty(kRetweetFrame);
    engine::Sprite* fav = spriteOrEmpty(kFavFrame);
    engine::Label* replies =
        makeLabel(counterText(post.getCommentNumber()), kRegularFont, kCounterFontSize, kGrey);
    engine::Label* reposts =
        makeLabel(counterText(post.getRetweetNumber()), kRegularFont, kCounterFontSize, kGrey);
    engine::Label* likes =
        makeLabel(counterText(post.getLikeNumber()), kRegularFont, kCounterFontSize, kGrey);
    // A picture whose frame is missing stays in the item as an empty node and takes no room.
    const std::string imageId = post.getImageId();
    engine::Sprite* picture = imageId.empty() ? nullptr : spriteOrEmpty(imageId + ".jpg");
    const float p = picture ? picture->contentSize().height : 0;

    // The 80 is the sum of the vertical gaps used below: 20 over the name, 10 before the text, 30
    // before the icons and 20 under them. Changing a gap there means changing it here. Heights of
    // 36, 72 and 24 give a body of 212.
    float body = name->contentSize().height + text->contentSize().height +
                 reply->contentSize().height + 80;
    // A picture adds its own height and the 10 between it and the text; a 200 high one takes that
    // body from 212 to 422.
    if (p > 0) body += p + 10;
    const float itemHeight = body + kRuleHeight;

    auto* item = engine::Panel::create({w, itemHeight});
    auto* background = engine::ColorLayer::create(kWhite, {w, body});
    // Starts above the separator, so the rule's 2 units at the item's bottom stay uncovered.
    background->setPosition(0, kRuleHeight);
    auto* separator = engine::ColorLayer::create(kRuleColor, {w, kRuleHeight});
    separator->setPosition(0, 0);

    avatar->setPosition(halfW(avatar) + 20, itemHeight - halfH(avatar) - 20);
    // From here on this local hides the right() helper within the function, while left() can still
    // be called.
    const float right = avatar->position().x + halfW(avatar) + 20;  // left edge of the column
    name->setPosition(right + halfW(name), itemHeight - halfH(name) - 20);
    mark->setPosition(w - halfW(mark) - 20, name->position().y);
    day->setPosition(mark->position().x - halfW(mark) - halfW(day) - 5, name->position().y);
    // Needs the name and the day already in position, because the handle's room is the space
    // between them.
    placeHandle(*handle, *name, left(day));
    text->setPosition(right + halfW(text),
                      name->position().y - halfH(name) - halfH(text) - 10);
    float above = text->position().y - halfH(text);  // the bottom edge the counters hang from
    if (picture) {
        picture->setPosition(right + halfW(picture), above - halfH(picture) - 10);
        // The counters move below the picture only if it has height. An empty node leaves them
        // right under the text, in step with the height summed above.
        if (p > 0) above = picture->position().y - halfH(picture);
    }
    // The counter row is a chain: each part starts from the right edge of the one before, 5
    // between an icon and its number and 100 before the next icon. A longer number therefore
    // pushes everything after it to the right.
    reply->setPosition(right + halfW(reply), above - halfH(reply) - 30);
    const float counterY = reply->position().y;
    replies->setPosition(reply->position().x + halfW(reply) + halfW(replies) + 5, counterY);
    retweet->setPosition(replies->position().x + halfW(replies) + halfW(retweet) + 100, counterY);
    reposts->setPosition(retweet->position().x + halfW(retweet) + halfW(reposts) + 5, counterY);
    fav->setPosition(reposts->position().x + halfW(reposts) + halfW(fav) + 100, counterY);
    likes->setPosition(fav->position().x + halfW(fav) + halfW(likes) + 5, counterY);

    // The casts are needed because a braced list in a range loop must hold a single type. The
    // background comes first so that it does not cover the other parts, and only the picture can
    // be null here.
    for (engine::Node* child : {static_cast<engine::Node*>(background),
                                static_cast<engine::Node*>(avatar), static_cast<engine::Node*>(name),
                                static_cast<engine::Node*>(handle), static_cast<engine::Node*>(mark),
                                static_cast<engine::Node*>(day), static_cast<engine::Node*>(text),
                                static_cast<engine::Node*>(picture),
                                static_cast<engine::Node*>(reply),
                                static_cast<engine::Node*>(replies),
                                static_cast<engine::Node*>(retweet),
                                static_cast<engine::Node*>(reposts), static_cast<engine::Node*>(fav),
                                static_cast<engine::Node*>(likes),
                                static_cast<engine::Node*>(separator)}) {
        if (child) item->addChild(child);
    }
    return item;
}

// --- splash and touches ----------------------------------------------------------------------

void Layer_ListTwitterTweet::handleAnimateSplashScreen() {
    // Without a splash there is nothing to wait for, so the touches are released at once. Both
    // paths use listView_ or the listener, so this belongs after init() and constructLayout().
    if (kind_ != ActionId::OpenTimelineWithSplash) {
        stopSwallowing();
        return;
    }
    auto* splash = engine::ColorLayer::create(kSplashColor, screenSize);
    splash->setPosition(screenOrigin);
    engine::Sprite* icon = spriteOrEmpty(kSplashIconFrame);
    // The icon is a child of the splash, so its place is relative to that and screenOrigin is not
    // added a second time.
    icon->setPosition(screenSize.width / 2, screenSize.height / 2);
    splash->addChild(icon);
    addChild(splash, kZSplash);
    // The list hidden under the splash does not scroll until it shows.
    listView_->setTouchEnabled(false);
    // When the delay ends, the icon is removed before its parent, then the list is enabled again
    // and the touches are let through. These last two steps undo what held input back, so both are
    // needed for the list to scroll.
    splash->startAction(act::chain({act::delay(kSplashSeconds), act::call([this, splash, icon] {
                                        icon->removeFromParent();
                                        splash->removeFromParent();
                                        listView_->setTouchEnabled(true);
                                        stopSwallowing();
                                    })}));
}

void Layer_ListTwitterTweet::stopSwallowing() {
    // Only turns swallowing off, so a repeated call changes nothing.
    if (touchListener_) touchListener_->setSwallows(false);
}

// The handler is empty, so a tap on the back button leaves the timeline as it is.
void Layer_ListTwitterTweet::onClickBackMenu(engine::Node* /*sender*/) {}
