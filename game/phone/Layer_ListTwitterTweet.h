// Layer_ListTwitterTweet: the phone's social timeline app. It lists a run of consecutive posts of
// the timeline file, first row at the top, each with its avatar, name, handle, day, wrapped text,
// optional picture and the reply, repost and like counters, under a header bar with a back
// button and a title that ends up naming the account of the last post.
//
// The story player opens it as its app layer. Launched from the home screen (kind 10) it first
// shows the app's blue splash for 3 s; opened in place (kind 26) it shows the list at once. The
// layer swallows every touch from its creation until the splash ends (or, without a splash,
// until handleAnimateSplashScreen returns); afterwards taps reach the story, which goes on with
// the timeline on screen. It never closes itself: its back button changes nothing.
//
// Row numbers come from a story text and are bounded before any row is read: rows below 1 read
// as row 1 (row 0 is the file's header), and rows past the end of the file give at most one
// empty post, so any range lists at most the file's posts and one empty post.
#pragma once

#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/touch.h"
#include "game/base/Layer_Base.h"
#include "game/phone/TwitterData.h"
#include "game/storydata/ActionId.h"

namespace engine {
class Label;
class ListArea;
class Panel;
}  // namespace engine

class Layer_ListTwitterTweet : public Layer_Base {
  public:
    static constexpr int kZHeaderBar = 3;
    static constexpr int kZList = 3;
    static constexpr int kZHeaderRule = 4;
    static constexpr int kZHeaderControls = 5;
    static constexpr int kZSplash = 6;
    static constexpr double kSplashSeconds = 3.0;

    static constexpr const char* kBackFrame = "icon_ins_back.png";
    static constexpr const char* kDefaultAvatarFrame = "avatar_unknown.png";
    // The pictures it draws from its first frame, for decoding ahead of the step that opens it.
    static std::vector<std::string> firstFramePictures();
    static constexpr const char* kSplashIconFrame = "img_app_0.png";
    static constexpr const char* kTitleText = "HOME";
    static constexpr const char* kBoldFont = "fonts/fakeappW6.ttc";
    static constexpr const char* kRegularFont = "fonts/fakeappW3.ttc";

    // The rows actually read for a requested range, in a file with `dataRows` posts.
    struct RowRange {
        int first = 1;
        int last = 1;
    };
    static RowRange boundedRows(int firstRow, int lastRow, int dataRows);

    static Layer_ListTwitterTweet* create(ActionId kind, int firstRow, int lastRow);
    // Queues, as idle work, the glyphs of the posts of these rows as the timeline shows them, so
    // the frame that builds it does not wait for the font library.
    static void prepareTextsAhead(int firstRow, int lastRow);
    virtual bool init(ActionId kind, int firstRow, int lastRow);

    void constructLayout() override;
    // Kind 10: the splash covers the timeline for 3 s, then the layer lets taps through. Any
    // other kind lets them through at once.
    void handleAnimateSplashScreen();
    // Reads the run of posts, last row first, and builds one list item per post, first row first.
    void parseMessageData();
    void showMessageList();
    void onClickBackMenu(engine::Node* sender);

    // Inspection.
    ActionId kind() const { return kind_; }
    const std::vector<engine::Retained<TwitterData>>& posts() const { return posts_; }
    engine::ListArea* listView() const { return listView_; }
    engine::Label* titleLabel() const { return titleLabel_; }
    bool isSwallowingTouches() const { return touchListener_ && touchListener_->swallows(); }

    std::string typeName() const override { return "Layer_ListTwitterTweet"; }

  private:
    using Layer_Base::init;

    engine::Panel* makePostItem(const TwitterData& post, const std::string& playerName) const;
    void stopSwallowing();

    ActionId kind_ = ActionId::OpenTimeline;
    int firstRow_ = 1;
    int lastRow_ = 1;
    std::vector<engine::Retained<TwitterData>> posts_;  // last row first
    engine::ListArea* listView_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    float titleRoom_ = 0;  // the width the title may take on the bar
    engine::Retained<engine::TouchHandler> touchListener_;
};
