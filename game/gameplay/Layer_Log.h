// Layer_Log: the backlog over the story: the texts of the current scene from its first step up
// to the step on screen (talk with its speaker, veil texts and narration, chat messages with
// their sender), on the dimmed phone screen, in a list that opens at the oldest entry. The
// first two screens of entries are there when it opens, the rest follow a batch a frame. A tap
// anywhere closes it; a drag of 20 units or more scrolls the list and leaves it open. It reads
// the script again each time it opens and changes nothing in the story, which goes on running
// underneath while every touch stays with the backlog.
//
// With the detailed log on (the accessibility page's ログを詳しく) it holds instead the chapter so
// far as one history of the story and the phone (game/gameplay/StoryHistory.h), branches and
// choices included, and opens at the newest entry: the newest two screens of entries are there
// when it opens, older ones are put in front a batch a frame. While it is open the story's texts
// beneath (the text box, a veil, an app, a choice, the chat banner, the story's buttons) are not
// drawn, so no two texts overlap, and the stage is shaded deeper. Each talk or veil entry carries a 戻る button that takes the story back to its
// step: the stored progress goes there and the story player is made anew, as a continue shows
// a stored step. A tap anywhere else closes it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/geometry.h"
#include "game/base/Layer_Base.h"
#include "game/gameplay/StoryHistory.h"

namespace engine {
class ListArea;
struct Touch;
}  // namespace engine

class Layer_Log : public Layer_Base {
  public:
    static constexpr const char* kFont = "fonts/NotoSerifJP-Light.otf";
    static constexpr float kFontSize = 30;
    static constexpr float kLineHeight = 72;
    static constexpr float kMargin = 30;
    static constexpr uint8_t kDimOpacity = 205;
    static constexpr uint8_t kDetailedDimOpacity = 232;
    static constexpr int kZList = 3;
    // A touch that moves this far from where it went down is a drag and does not close.
    static constexpr float kDragDistance = 20;

    static Layer_Log* create();

    void constructLayout() override;
    void onStageEnter() override;
    void onStageExit() override;

    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    engine::ListArea* list() const { return list_; }
    std::string typeName() const override { return "Layer_Log"; }

    bool moved = false;
    engine::Vec2 touchStart;

    // Entries laid out a frame after the first two screens.
    static constexpr size_t kEntriesPerFrame = 120;
    // The detailed history's entries carry more (captions, marks, 戻る buttons): fewer a frame,
    // so a frame of filling costs about what the scene's texts cost.
    static constexpr size_t kHistoryEntriesPerFrame = 80;
    // Whether entries are still waiting to be laid out.
    bool isFilling() const {
        return detailed_ ? firstLaidOut_ > 0 : nextPending_ < pending_.size();
    }
    // Whether it shows the detailed history (the option was on when it opened).
    bool isDetailed() const { return detailed_; }
    // The entries of the detailed history, oldest first; list item i shows entry
    // i - (history().size() - itemCount()) once laid out.
    const std::vector<HistoryEntry>& history() const { return history_; }

    // The 戻る button of an entry: the story goes back to its step.
    void returnTo(const std::string& scene, int step);

  private:
    static constexpr const char* kFillTimer = "backlog_fill";
    static constexpr const char* kHideTextsTimer = "backlog_hide_story_texts";
    engine::Node* makeEntry(const std::string& text) const;
    void appendPending(size_t count, float height);
    void constructHistory();
    void prependOlder(size_t count, float height);
    // Keeps the story's texts beneath from being drawn while the detailed log is open.
    void hideStoryTexts();
    void showStoryTexts();

    bool detailed_ = false;
    std::vector<HistoryEntry> history_;
    size_t firstLaidOut_ = 0;  // history_[firstLaidOut_...] are in the list
    std::vector<engine::Weak<engine::Node>> hiddenTexts_;

    engine::ListArea* list_ = nullptr;
    std::vector<std::string> pending_;
    size_t nextPending_ = 0;
};

// The entries of the current scene up to its stored step, as the backlog shows them.
std::vector<std::string> currentSceneBacklog();
