// The social timeline: the run of posts and where each part of a post stands, the header and its
// title, the bounded row range, missing avatar and picture frames, the splash and the swallowing
// of touches; the timeline step's row numbers as the story player reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/render/color_layer.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/list_area.h"
#include "game/base/StepText.h"
#include "game/phone/Layer_ListTwitterTweet.h"
#include "game/state/AccessSettings.h"
#include "game/storydata/CsvParser.h"
#include "timeline_fixture.h"

namespace story_test {
namespace {

// The expected positions below are worked out from these sizes and not read from the sprites, so
// demo pictures of another size need new numbers here.
constexpr float kAvatar = 88;  // the demo's avatars are 88 x 88
constexpr float kIcon = 36;    // its counter icons 36 x 36
constexpr float kPicture = 260;  // and its post pictures 420 x 260

class Timeline : public PhoneAppTest {
  protected:
    // The rows carry the ids 1 to 4 in order, so an expected list of ids can be read as a list of
    // row numbers. A test that needs other posts writes them before it opens the timeline.
    void SetUp() override {
        PhoneAppTest::SetUp();
        writePosts({
            "1,avatar_tw_news,速報,news,写真つきの投稿,4月1日,img_tw_tower,12,48,103",
            "2,avatar_tw_news,速報,news,写真つきの投稿,4月1日,,,,",
            "3,,ヒカル,hikaru_ヒカル,ヒカルの投稿,4月3日,,x,-,1万",
            "4,avatar_tw_fan,ファン,fan,四件目,4月4日,,1,2,3",
        });
    }

    // The timeline is built and run for one frame, but its splash step is not started: it goes on
    // swallowing touches until a test calls handleAnimateSplashScreen. The null check is an EXPECT
    // because an ASSERT cannot stand in a function that returns a value.
    Layer_ListTwitterTweet* open(ActionId kind, int first, int last) {
        Layer_ListTwitterTweet* timeline = Layer_ListTwitterTweet::create(kind, first, last);
        EXPECT_NE(timeline, nullptr);
        root()->addChild(timeline, 6);
        harness().advanceFrames(1);
        return timeline;
    }
    // Index 0 is the post at the top of the list, which is the first row of the range and the last
    // entry of posts().
    static engine::Node* item(Layer_ListTwitterTweet* timeline, size_t index) {
        return timeline->listView()->item(index);
    }
    // The array holds the last row first, so it is walked backwards to give the ids in the order
    // the player sees them.
    static std::vector<int> listedIds(Layer_ListTwitterTweet* timeline) {
        std::vector<int> ids;
        for (auto it = timeline->posts().rbegin(); it != timeline->posts().rend(); ++it) {
            ids.push_back((*it)->getMessageId());
        }
        return ids;
    }
};

TEST_F(Timeline, ARowReadsEveryColumnAndARowPastTheEndReadsEmpty) {
    CsvParser parser(",");
    ASSERT_TRUE(parser.openFile("twitter_data.csv", "\n"));
    TwitterData* post = TwitterData::create();
    // Row 0 is the header, so the first post is row 1.
    post->parseDataFromCSV(&parser, 1);
    EXPECT_EQ(post->getMessageId(), 1);
    EXPECT_EQ(post->getIconAvatar(), "avatar_tw_news");
    EXPECT_EQ(post->getUserName(), "速報");
    EXPECT_EQ(post->getUserNameId(), "news");
    EXPECT_EQ(post->getMessageText(), "写真つきの投稿");
    EXPECT_EQ(post->getMessageDay(), "4月1日");
    EXPECT_EQ(post->getImageId(), "img_tw_tower");
    EXPECT_EQ(post->getCommentNumber(), "12");
    EXPECT_EQ(post->getRetweetNumber(), "48");
    EXPECT_EQ(post->getLikeNumber(), "103");
    // Row 5 is one past the four posts and -1 lies before the header. The same object still holds
    // row 1 at this point, so these checks also show that a failed read clears the old values.
    for (int row : {5, -1}) {
        post->parseDataFromCSV(&parser, row);
        EXPECT_EQ(post->getMessageId(), 0) << row;
        EXPECT_EQ(post->getUserName(), "") << row;
        EXPECT_EQ(post->getLikeNumber(), "") << row;
    }
    // The object is filled again first, so that the call with no parser has something to clear.
    post->parseDataFromCSV(&parser, 3);
    post->parseDataFromCSV(nullptr, 0);
    EXPECT_EQ(post->getMessageId(), 0);
    EXPECT_EQ(post->getUserName(), "");
    EXPECT_EQ(post->getCommentNumber(), "");
}

TEST_F(Timeline, HeaderBarBackButtonTitleAndList) {
    Layer_ListTwitterTweet* timeline = open(ActionId::OpenTimeline, 1, 1);
    const engine::Vec2 o = timeline->screenOrigin;
    const engine::Size s = timeline->screenSize;
    EXPECT_TRUE(timeline->screenCover->isVisible());
    EXPECT_EQ(timeline->screenCover->color(), (engine::Color3{255, 255, 255}));

    engine::ImageButton* back = nullptr;
    std::vector<engine::ColorLayer*> bars;
    for (engine::Node* child : timeline->children()) {
        if (auto* b = dynamic_cast<engine::ImageButton*>(child)) back = b;
        // The white cover is a colour layer too and is left out, so what remains must be exactly
        // the header bar and the thin rule.
        if (auto* c = dynamic_cast<engine::ColorLayer*>(child); c && c != timeline->screenCover) {
            bars.push_back(c);
        }
    }
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->normalImage(), "icon_ins_back.png");
    EXPECT_EQ(back->zOrder(), 5);
    // The bar takes its height from the back button: a button 48 high gives a bar of 96.
    const float barHeight = 2 * back->contentSize().height;
    EXPECT_EQ(barHeight, 96);
    ASSERT_EQ(bars.size(), 2u);
    // The two are told apart by their z order, 3 for the bar and 4 for the rule, so the order in
    // which they were added does not matter.
    engine::ColorLayer* bar = bars[0]->zOrder() == 3 ? bars[0] : bars[1];
    engine::ColorLayer* rule = bars[0]->zOrder() == 4 ? bars[0] : bars[1];
    EXPECT_EQ(bar->contentSize(), (engine::Size{s.width, barHeight}));
    // A colour layer is placed by its lower left corner, so the bar's y is the top of the screen
    // less its height. On a screen 1136 high that starts at 0 this is 1040.
    EXPECT_FLOAT_EQ(bar->position().y, o.y + s.height - barHeight);
    EXPECT_EQ(rule->contentSize(), (engine::Size{s.width, 2}));
    EXPECT_EQ(rule->color(), (engine::Color3{235, 239, 242}));
    // The rule lies on the lowest 2 units of the bar and not below it, so it takes no height from
    // the list.
    EXPECT_FLOAT_EQ(rule->position().y, bar->position().y);
    EXPECT_FLOAT_EQ(back->position().x, o.x + back->contentSize().width / 2 + 10);
    EXPECT_FLOAT_EQ(back->position().y, bar->position().y + barHeight / 2);

    engine::Label* title = timeline->titleLabel();
    EXPECT_EQ(title->fontFile(), "fonts/fakeappW6.ttc");
    EXPECT_EQ(title->fontSize(), 36);
    EXPECT_FLOAT_EQ(title->position().x, o.x + s.width / 2);
    EXPECT_FLOAT_EQ(title->position().y, back->position().y);

    engine::ListArea* list = timeline->listView();
    const float banner = Utils::getBannerAdHeight();
    // The list gets what is left between the header and the advertising banner, and it starts
    // above the banner. A change to either height has to reach both the size and the position.
    EXPECT_EQ(list->contentSize(), (engine::Size{s.width, s.height - barHeight - banner}));
    EXPECT_EQ(list->position(), (engine::Vec2{o.x, o.y + banner}));
    // The list must not keep touches to itself, because a tap on the open timeline also has to
    // move on the story beneath it.
    EXPECT_FALSE(list->swallowsTouches());

    // The back button changes nothing: the timeline stays.
    harness().tap(timeline->toWorld(back->position()));
    EXPECT_EQ(timeline->parent(), root());
}

// Rows 1 and 2 are the same post with and without a picture (and with empty counters); row 3
// has no avatar, the hero's name and counters that are not numbers.
TEST_F(Timeline, PostsStandFirstRowAtTheTopWithTheirPartsInPlace) {
    Layer_ListTwitterTweet* timeline = open(ActionId::OpenTimeline, 1, 3);
    ASSERT_EQ(timeline->listView()->itemCount(), 3u);
    EXPECT_EQ(listedIds(timeline), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(timeline->posts().front()->getMessageId(), 3) << "the array holds the last first";
    const float w = timeline->screenSize.width;

    struct Case {
        size_t index;
        const char* avatar;
        const char* name;
        const char* handle;
        const char* text;
        const char* counters[3];
        bool picture;
    };
    // An empty counter is shown as 0, but a counter that is not a number stands as written. In the
    // third row the placeholder ヒカル becomes the player's name in the account name, the handle and
    // the text alike.
    const Case cases[] = {
        {0, "avatar_tw_news.png", "速報", "@news", "写真つきの投稿", {"12", "48", "103"}, true},
        {1, "avatar_tw_news.png", "速報", "@news", "写真つきの投稿", {"0", "0", "0"}, false},
        {2, "avatar_unknown.png", "アオイ", "@hikaru_アオイ", "アオイの投稿", {"x", "-", "1万"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        engine::Node* post = item(timeline, c.index);
        ASSERT_NE(post, nullptr);
        const float hi = post->contentSize().height;
        EXPECT_EQ(post->contentSize().width, w);
        // The 14 nodes are the background, avatar, name, handle, text, mark and day, then three
        // icons with their three counters, and the separator. A picture makes it 15.
        EXPECT_EQ(post->children().size(), c.picture ? 15u : 14u);

        engine::Sprite* avatar = spriteIn(post, c.avatar);
        engine::Label* name = labelIn(post, c.name);
        engine::Label* handle = labelIn(post, c.handle);
        engine::Label* text = labelIn(post, c.text);
        engine::Sprite* mark = spriteIn(post, "icon_tw_vector.png");
        engine::Label* day = nullptr;
        for (engine::Node* child : post->children()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            // The day is found by the character 月, which no other label of these posts contains,
            // so the three rows can have different days.
            if (label && label->text().find("月") != std::string::npos) day = label;
        }
        // The checks below follow all six pointers, so a part that is missing has to end the test
        // here.
        ASSERT_TRUE(avatar && name && handle && text && mark && day);
        EXPECT_EQ(post->children()[1], avatar) << "background first, then the avatar";
        // The avatar's middle is half its width plus the margin of 20 from the left edge: 44 + 20
        // = 64.
        EXPECT_FLOAT_EQ(avatar->position().x, kAvatar / 2 + 20);
        EXPECT_FLOAT_EQ(top(avatar), hi - 20);
        // The avatar's right edge is at 108, so the name starts at 128. The text, the picture and
        // the first counter icon share this column.
        EXPECT_FLOAT_EQ(left(name), right(avatar) + 20);
        EXPECT_FLOAT_EQ(top(name), hi - 20);
        EXPECT_FLOAT_EQ(left(handle), right(name) + 10);
        // The name and the handle are lined up at their lower edges, not their middles, so they
        // stay level when their heights differ.
        EXPECT_FLOAT_EQ(bottom(handle), bottom(name));
        EXPECT_EQ(handle->textColor(), (engine::Color4{87, 107, 122, 255}));
        // The top right corner is laid out from the right edge inwards: first the mark, then the
        // day to its left. The day's place therefore depends on the width of its own text.
        EXPECT_FLOAT_EQ(right(mark), w - 20);
        EXPECT_FLOAT_EQ(right(day), left(mark) - 5);
        EXPECT_FLOAT_EQ(day->position().y, name->position().y);
        EXPECT_FLOAT_EQ(left(text), right(avatar) + 20);
        EXPECT_FLOAT_EQ(top(text), bottom(name) - 10);
        // The 60 is three gaps of 20: left of the avatar, between avatar and text, and at the
        // right edge. A post 640 wide leaves 640 - 88 - 60 = 492 for the text.
        EXPECT_EQ(text->widthLimit(), w - kAvatar - 60);

        engine::Sprite* picture = spriteIn(post, "img_tw_tower.jpg");
        EXPECT_EQ(picture != nullptr, c.picture);
        // This holds the lower edge of whatever stands directly over the counters: the picture if
        // there is one, otherwise the text.
        float above = bottom(text);
        if (picture) {
            EXPECT_FLOAT_EQ(left(picture), right(avatar) + 20);
            EXPECT_FLOAT_EQ(top(picture), bottom(text) - 10);
            above = bottom(picture);
        }
        engine::Sprite* reply = spriteIn(post, "icon_tw_reply.png");
        engine::Sprite* retweet = spriteIn(post, "icon_tw_retweet.png");
        engine::Sprite* fav = spriteIn(post, "icon_tw_fav.png");
        ASSERT_TRUE(reply && retweet && fav);
        EXPECT_FLOAT_EQ(left(reply), right(avatar) + 20);
        EXPECT_FLOAT_EQ(top(reply), above - 30) << "the counters hang 30 below";
        engine::Node* icons[3] = {reply, retweet, fav};
        const std::vector<engine::Node*>& kids = post->children();
        // A counter is found as the node right after its icon and not by its text, because the
        // second post has three counters that all read 0. The order in which the parts are added
        // is therefore part of what is tested.
        for (int k = 0; k < 3; ++k) {
            const auto at = std::find(kids.begin(), kids.end(), icons[k]);
            ASSERT_NE(at + 1, kids.end());
            auto* counter = dynamic_cast<engine::Label*>(*(at + 1));
            ASSERT_NE(counter, nullptr) << "each counter follows its icon";
            EXPECT_EQ(counter->text(), c.counters[k]);
            EXPECT_EQ(counter->fontSize(), 26);
            EXPECT_FLOAT_EQ(left(counter), right(icons[k]) + 5);
            EXPECT_FLOAT_EQ(counter->position().y, reply->position().y);
            if (k < 2) {
                // Each icon after the first is placed from the end of the counter before it, so a
                // longer number pushes the rest of the row to the right.
                EXPECT_FLOAT_EQ(left(icons[k + 1]), right(counter) + 100);
            }
        }
        // The 80 is the sum of the vertical gaps: 20 above the name, 10 between name and text, 30
        // above the counters and 20 below them. A picture adds its own 260 and the 10 above it.
        const float body = name->contentSize().height + text->contentSize().height + kIcon + 80 +
                           (c.picture ? kPicture + 10 : 0);
        // The 2 is the separator at the bottom of the post. The background therefore starts at y 2
        // and covers the body alone.
        EXPECT_FLOAT_EQ(hi, body + 2);
        auto* background = dynamic_cast<engine::ColorLayer*>(kids.front());
        auto* separator = dynamic_cast<engine::ColorLayer*>(kids.back());
        ASSERT_TRUE(background && separator);
        EXPECT_EQ(background->contentSize(), (engine::Size{w, body}));
        EXPECT_EQ(background->position(), (engine::Vec2{0, 2}));
        EXPECT_EQ(separator->contentSize(), (engine::Size{w, 2}));
        EXPECT_EQ(separator->position(), (engine::Vec2{0, 0}));
    }
    // The first two posts differ in height only through the picture, so the difference must be
    // exactly 260 + 10 = 270.
    EXPECT_FLOAT_EQ(item(timeline, 0)->contentSize().height,
                    item(timeline, 1)->contentSize().height + kPicture + 10);
    // Stacked from the top of the list down, in row order.
    const engine::Node* inner = timeline->listView()->content();
    EXPECT_GT(item(timeline, 0)->position().y, item(timeline, 1)->position().y);
    EXPECT_GT(item(timeline, 1)->position().y, item(timeline, 2)->position().y);
    // An item of the list is placed by its lower edge, unlike the parts inside a post, so adding
    // its full height gives its top. That top must meet the top of the content, with no gap over
    // the first post.
    EXPECT_FLOAT_EQ(item(timeline, 0)->position().y + item(timeline, 0)->contentSize().height,
                    inner->contentSize().height);
}

TEST_F(Timeline, TheTitleEndsOnTheLastRowsAccountWithThePlayersName) {
    struct Case {
        int first, last;
        const char* title;
    };
    const Case cases[] = {
        {1, 2, "速報"},
        {1, 4, "ファン"},
        {2, 3, "アオイ"},  // the data says the hero's placeholder
        {4, 9, ""},        // a row past the end is the last: an empty post and title
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " to " << c.last);
        Layer_ListTwitterTweet* timeline = open(ActionId::OpenTimeline, c.first, c.last);
        // The title follows the last post of the range and not the first: rows 1 to 4 start with
        // 速報 but end on ファン.
        EXPECT_EQ(timeline->titleLabel()->text(), c.title);
        timeline->removeFromParent();
    }
}

TEST_F(Timeline, ALongHandleIsCutBeforeTheDay) {
    writePosts({"1,avatar_tw_fan,オカルト研究会,occult_club_of_the_old_school_building,本文,4月12日,,,,"});
    Layer_ListTwitterTweet* timeline = open(ActionId::OpenTimeline, 1, 1);
    engine::Node* post = item(timeline, 0);
    engine::Label* name = labelIn(post, "オカルト研究会");
    // The handle is still found by its full text, so the cut affects only what is drawn: text()
    // stays whole while lineText gives the shortened line.
    engine::Label* handle = labelIn(post, "@occult_club_of_the_old_school_building");
    engine::Label* day = labelIn(post, "4月12日");
    ASSERT_TRUE(name && handle && day);
    EXPECT_TRUE(handle->isVisible());
    EXPECT_FLOAT_EQ(left(handle), right(name) + 10);
    // The handle fills the room up to 10 before the day. The day keeps its place, and the handle
    // is the part that gives way.
    EXPECT_FLOAT_EQ(right(handle), left(day) - 10);
    EXPECT_FLOAT_EQ(bottom(handle), bottom(name));
    // The first seven characters are plain ASCII, one byte each, so the byte count of substr
    // cannot split a letter.
    EXPECT_EQ(handle->lineText(0).substr(0, 7), "@occult");
}

TEST_F(Timeline, TheLongestAcceptedNameFitsThePostRowAndTheTitleBarAtEveryTextSize) {
    std::string longest;
    for (int i = 0; i < 16; ++i) longest += "さくら";
    longest += "さく";  // 50 letters, as many as the name field takes
    game().setUserName(longest);
    // The account name in the data is the hero's placeholder, so the long player's name appears
    // both in the post and in the title.
    writePosts({"1,avatar_tw_fan,ヒカル,hero,本文,4月12日,,,,"});
    for (const int percent : {100, 125, 150}) {
        SCOPED_TRACE(std::to_string(percent) + "%");
        // The size is set before the timeline is opened, so each round lays out a new timeline at
        // that size.
        access_options::setTextSizePercent(percent);
        Layer_ListTwitterTweet* timeline = open(ActionId::OpenTimeline, 1, 1);
        engine::Node* post = item(timeline, 0);
        engine::Label* day = labelIn(post, "4月12日");
        engine::Label* name = nullptr;
        for (engine::Node* child : post->children()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            // The label is looked up by its first letters, because its text has been shortened and
            // no longer equals the full name.
            if (label != nullptr && label->text().rfind("さくら", 0) == 0) name = label;
        }
        ASSERT_TRUE(name && day);
        EXPECT_LE(right(name), left(day) - 10) << "the name stops before the day";
        // The ellipsis takes three bytes in UTF-8, so the last three bytes are compared. The name
        // itself is shortened here, unlike a long handle, which keeps its whole text.
        EXPECT_EQ(name->text().substr(name->text().size() - 3), "…");
        engine::Label* title = timeline->titleLabel();
        for (engine::Node* child : timeline->children()) {
            if (dynamic_cast<engine::ImageButton*>(child) == nullptr) continue;
            // The title is centred, so a long one grows towards the back button as well. Its box
            // may touch the button's right edge but not cross it.
            EXPECT_GE(title->boundingBox().minX(), child->boundingBox().maxX()) << "clear of back";
        }
        EXPECT_EQ(title->text().substr(title->text().size() - 3), "…");
        timeline->removeFromParent();
        advance(0.1);
    }
}

// The wheel scrolls the list once it shows; under the splash it stays at the top.
TEST_F(Timeline, TheMouseWheelScrollsTheListOnceItShows) {
    std::vector<std::string> rows;
    for (int i = 1; i <= 12; ++i) rows.push_back(std::to_string(i) + ",,名前,handle,本文,4月1日,,,,");
    writePosts(rows);
    Layer_ListTwitterTweet* timeline = open(ActionId::OpenTimelineWithSplash, 1, 12);
    timeline->handleAnimateSplashScreen();
    engine::ListArea* list = timeline->listView();
    // Without room to scroll, the offset would be 0 in any case and the check under the splash
    // would prove nothing.
    ASSERT_GT(list->maxScrollOffset(), 300);
    const engine::Vec2 over = list->toWorld({list->contentSize().width / 2, 200});
    harness().turnWheel(over, -2);
    advance(0.3);
    EXPECT_EQ(list->scrollOffset(), 0) << "hidden under the splash";
    // Together with the 0.3 s before it, this goes past the 3 s of the splash.
    advance(3.0);
    harness().turnWheel(over, -2);
    advance(0.3);
    // Only the second turn counts, which gives two steps and not four: the turn made under the
    // splash was dropped, not kept for later.
    EXPECT_FLOAT_EQ(list->scrollOffset(), 2 * engine::ScrollArea::kWheelStep);
}

// Row numbers come from a story text: out-of-range, reversed and huge ranges read at most the
// file's posts and one empty post, and never the header row (id "id" reads as 0).
TEST_F(Timeline, RowRangesAreBoundedToTheFileAndOneEmptyPost) {
    struct Case {
        int first, last;
        std::vector<int> ids;  // 0: the empty post past the end
    };
    // The results are as if both numbers were brought into 1 to 5, where 5 is the empty row after
    // the four posts. So 3 to 70 gives 3, 4 and the empty post, 9 to 12 gives the empty post once,
    // and -5 to -1 gives row 1. The extreme values must not overflow or run through billions of
    // rows.
    const Case cases[] = {
        {2, 4, {2, 3, 4}},
        {3, 3, {3}},
        {3, 2, {2}},  // the first not below the last: only the last
        {0, 2, {1, 2}},
        {-5, -1, {1}},
        {INT_MIN, 1, {1}},
        {3, 70, {3, 4, 0}},
        {9, 12, {0}},
        {1, INT_MAX, {1, 2, 3, 4, 0}},
        {INT_MAX, INT_MAX, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " to " << c.last);
        Layer_ListTwitterTweet* timeline = open(ActionId::OpenTimeline, c.first, c.last);
        EXPECT_EQ(listedIds(timeline), c.ids);
        EXPECT_EQ(timeline->listView()->itemCount(), c.ids.size());
        // The header's id also reads as 0, so the ids alone could not tell it from the empty post.
        // Its user name column reads "name", which gives it away.
        for (const auto& post : timeline->posts()) EXPECT_NE(post->getUserName(), "name");
        timeline->removeFromParent();
    }
}

TEST(TimelineStepText, TheTwoRowNumbersAreReadBoundedFromTheText) {
    struct Case {
        const char* text;
        int first, last;
    };
    // The numbers start after the eight characters of the prefix, and a text too short for that
    // gives 0 and 0. A single number serves as both ends, letters read as 0, a number too large
    // for an int stops at its limit, and a third number is ignored. Negative rows pass through
    // unchanged, as the timeline itself bounds them to the file.
    const Case cases[] = {
        {"tuitter_1_4", 1, 4},
        {"tuitter_12_345", 12, 345},
        {"tuitter_", 0, 0},
        {"short", 0, 0},
        {"", 0, 0},
        {"tuitter_5", 5, 5},
        {"tuitter_x_y", 0, 0},
        {"tuitter_-3_2", -3, 2},
        {"tuitter_99999999999_3", INT_MAX, 3},
        {"tuitter_1_-99999999999", 1, INT_MIN},
        {"tuitter_3_5_7", 3, 5},
    };
    for (const Case& c : cases) {
        const TimelineRows rows = timelineRowsOf(c.text);
        EXPECT_EQ(rows.first, c.first) << c.text;
        EXPECT_EQ(rows.last, c.last) << c.text;
    }
}

// Frames the sheets lack: the avatar and the picture are left out as empty nodes of no size,
// and the post is laid out as one without a picture.
TEST_F(Timeline, MissingAvatarAndPictureFramesLeaveEmptyNodes) {
    // The two posts are alike except for the picture, so the second shows how the first should be
    // laid out once its picture cannot be found. A named avatar that is missing leaves an empty
    // node, whereas an empty avatar name shows avatar_unknown.png.
    writePosts({"1,no_such_avatar,名無し,anon,本文,4月1日,no_such_picture,1,2,3",
                "2,no_such_avatar,名無し,anon,本文,4月1日,,1,2,3"});
    Layer_ListTwitterTweet* timeline = open(ActionId::OpenTimeline, 1, 2);
    ASSERT_EQ(timeline->listView()->itemCount(), 2u);
    engine::Node* missing = item(timeline, 0);
    engine::Node* plain = item(timeline, 1);
    EXPECT_EQ(missing->children().size(), 15u) << "the picture's place is kept by an empty node";
    // An empty picture node must not add the 10 above a picture either, or the two heights would
    // differ.
    EXPECT_FLOAT_EQ(missing->contentSize().height, plain->contentSize().height);
    int empty = 0;
    for (engine::Node* child : missing->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && !sprite->frame()) {
            ++empty;
            EXPECT_EQ(sprite->contentSize(), (engine::Size{0, 0}));
        }
    }
    // Exactly the avatar and the picture lack a frame; the mark and the three counter icons must
    // still have theirs.
    EXPECT_EQ(empty, 2);
    engine::Label* text = labelIn(missing, "本文");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(left(text), 20 + 20) << "an avatar of no size: the column starts at 40";
    // With an avatar of no width, only the three gaps of 20 are taken from the text's width.
    EXPECT_EQ(text->widthLimit(), timeline->screenSize.width - 60);
    harness().advanceFrames(2);  // and it draws
}

// Kind 10 covers the timeline with the app's splash for 3 s and swallows touches meanwhile;
// kind 26 lets them through at once.
TEST_F(Timeline, TheSplashCoversForThreeSecondsAndSwallowsUntilItGoes) {
    Layer_ListTwitterTweet* plain = open(ActionId::OpenTimeline, 1, 2);
    // Both kinds swallow touches from the start, so no tap gets through before the splash step has
    // run. That call then decides: this kind stops at once, the other when its splash has gone.
    EXPECT_TRUE(plain->isSwallowingTouches()) << "from its creation";
    plain->handleAnimateSplashScreen();
    EXPECT_FALSE(plain->isSwallowingTouches());
    const size_t plainChildren = plain->children().size();
    harness().advanceFrames(1);
    EXPECT_EQ(plain->children().size(), plainChildren) << "no splash for kind 26";
    plain->removeFromParent();

    Layer_ListTwitterTweet* timeline = open(ActionId::OpenTimelineWithSplash, 1, 2);
    const size_t before = timeline->children().size();
    timeline->handleAnimateSplashScreen();
    // The splash is added during the call itself, so there is no frame in which the posts show
    // before it.
    ASSERT_EQ(timeline->children().size(), before + 1);
    auto* splash = dynamic_cast<engine::ColorLayer*>(timeline->children().back());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->zOrder(), 6);
    EXPECT_EQ(splash->color(), (engine::Color3{99, 172, 255}));
    EXPECT_EQ(splash->opacity(), 255);
    EXPECT_EQ(splash->contentSize(), timeline->screenSize);
    EXPECT_EQ(splash->position(), timeline->screenOrigin);
    ASSERT_EQ(splash->children().size(), 1u);
    engine::Node* icon = splash->children().front();
    EXPECT_EQ(icon->describe(), "img_app_0.png");
    EXPECT_EQ(icon->position(),
              (engine::Vec2{timeline->screenSize.width / 2, timeline->screenSize.height / 2}));
    // The splash is destroyed later in this test, which would leave the plain pointer dangling.
    // The weak one reads null from then on and can be checked.
    engine::Weak<engine::Node> gone(splash);

    // The two steps enclose the 3 s: at 2.95 s the splash is still there, and after 3.05 s and one
    // more frame it has gone.
    advance(2.95);
    EXPECT_NE(gone.get(), nullptr);
    EXPECT_TRUE(timeline->isSwallowingTouches());
    advance(0.1);
    harness().advanceFrames(1);
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_EQ(timeline->children().size(), before);
    EXPECT_FALSE(timeline->isSwallowingTouches());
}

// The jump from the story to the timeline through the home screen, as the story player runs it
// for both kinds: the story shrinks over the home screen (the root scene's child 118), the
// timeline opens at 1.3 s and the story is whole again at 1.6 s, when the home screen goes.
// Taps do nothing meanwhile; afterwards kind 26 lets them through at once and kind 10 once its
// splash has gone.
class TimelineJump : public Timeline {
  protected:
    // The seconds count from the start of the jump and not from the last call, so rounding does
    // not add up over several calls. At 60 frames a second 1.35 s is frame 81, and the 0.5 rounds
    // to the nearest frame. A moment already passed advances nothing, so frames used up by taps
    // are taken into account.
    void advanceTo(double seconds) {
        const int64_t target = start_ + static_cast<int64_t>(seconds * 60 + 0.5);
        if (target > harness().frame()) harness().advanceFrames(target - harness().frame());
    }
    // The second step gives a tap something to move on to, so storedStep can tell a swallowed tap
    // from one that arrived. The start frame is taken before the story starts, so frames spent in
    // startStory count towards the jump.
    Layer_GamePlay* startJump(ActionId kind) {
        writeScript("J", {{.action = static_cast<int>(kind), .condition = 1, .text = "tuitter_2_3"},
                          {.action = 8, .condition = 1, .text = "次"}});
        start_ = harness().frame();
        return startStory("J", 1);
    }
    // The home screen exists only during the jump, so it is looked up afresh on each call and is
    // null afterwards.
    engine::Node* homeScreen() const { return root()->findChild(Layer_GamePlay::kTagHomeScreen); }

    int64_t start_ = 0;
};

TEST_F(TimelineJump, TheStoryShrinksOverTheHomeScreenAndGrowsBackWithTheTimeline) {
    Layer_GamePlay* play = startJump(ActionId::OpenTimeline);
    EXPECT_TRUE(play->isJumpRunning());
    engine::Node* home = homeScreen();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->typeName(), "Layer_SelectApp");
    EXPECT_EQ(home->zOrder(), 1);
    // The home screen begins enlarged and settles to scale 1 by 0.5 s, while the story above it
    // shrinks away.
    EXPECT_GT(home->scale(), 1.15f);

    advanceTo(0.3);
    EXPECT_FLOAT_EQ(play->scale(), 0);
    EXPECT_LT(home->scale(), 1.2f);
    advanceTo(0.5);
    EXPECT_FLOAT_EQ(home->scale(), 1);
    // The home screen is scaled about the middle of the view: it covers it again at scale 1.
    const engine::Rect covered = home->boundingBox();
    EXPECT_EQ(covered.origin, (engine::Vec2{0, 0}));
    EXPECT_EQ(covered.size, home->contentSize());

    advanceTo(0.8);
    // This tap falls in the wait while the story has no size, and the one at 1.5 s falls while it
    // grows back. Neither may be kept and acted on later.
    tapStory();
    advanceTo(1.25);
    // The checks at 1.25 s and 1.35 s enclose the opening at 1.3 s.
    EXPECT_EQ(play->findChild(Layer_GamePlay::kTagAppLayer), nullptr);
    advanceTo(1.35);
    auto* timeline =
        dynamic_cast<Layer_ListTwitterTweet*>(play->findChild(Layer_GamePlay::kTagAppLayer));
    ASSERT_NE(timeline, nullptr) << "the timeline opens after the story has shrunk and waited";
    EXPECT_EQ(timeline->zOrder(), Layer_GamePlay::kZAppLayer);
    EXPECT_EQ(timeline->kind(), ActionId::OpenTimeline);
    // The step's text tuitter_2_3 arrives as rows 2 to 3.
    EXPECT_EQ(listedIds(timeline), (std::vector<int>{2, 3}));
    EXPECT_GT(play->scale(), 0);
    EXPECT_LT(play->scale(), 1);
    advanceTo(1.5);
    tapStory();
    // The home screen must be the same node throughout, not one made anew while the story grows.
    EXPECT_EQ(homeScreen(), home);
    EXPECT_TRUE(play->isJumpRunning());

    advanceTo(1.65);
    EXPECT_EQ(homeScreen(), nullptr) << "the home screen goes when the story is whole";
    EXPECT_FALSE(play->isChangeRunningOrWaiting());
    // Scale, position and anchor are checked together, because a story back at full size could
    // still be left shifted by the animation.
    EXPECT_FLOAT_EQ(play->scale(), 1);
    EXPECT_EQ(play->position(), (engine::Vec2{0, 0}));
    EXPECT_EQ(play->anchorPoint(), (engine::Vec2{0, 0}));
    EXPECT_EQ(storedStep(), 1) << "the taps during the jump did nothing";
    tapStory();
    EXPECT_EQ(storedStep(), 2) << "kind 26 lets taps through at once";
}

TEST_F(TimelineJump, AfterTheJumpTheSplashSwallowsTapsForItsThreeSeconds) {
    Layer_GamePlay* play = startJump(ActionId::OpenTimelineWithSplash);
    advanceTo(1.35);
    auto* timeline =
        dynamic_cast<Layer_ListTwitterTweet*>(play->findChild(Layer_GamePlay::kTagAppLayer));
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isSwallowingTouches());
    // The timeline opens at 1.3 s and its splash lasts 3 s, so it goes at 4.3 s. The taps at 3.0 s
    // and 4.25 s fall on the splash, and the one at 4.4 s comes after it.
    advanceTo(3.0);
    tapStory();
    advanceTo(4.25);
    tapStory();
    EXPECT_EQ(storedStep(), 1) << "taps on the splash do not reach the story";
    advanceTo(4.4);
    EXPECT_FALSE(timeline->isSwallowingTouches());
    tapStory();
    EXPECT_EQ(storedStep(), 2);
}

}  // namespace
}  // namespace story_test
