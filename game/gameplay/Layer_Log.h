// Layer_Log: the backlog over the story: the texts of the current scene from its first step up
// to the step on screen (talk with its speaker, veil texts and narration, chat messages with
// their sender), on the dimmed phone screen, in a list that opens at the oldest entry. The
// first two screens of entries are there when it opens, the rest follow a batch a frame. A tap
// anywhere closes it; a drag of 20 units or more scrolls the list and leaves it open. It reads
// the script again each time it opens and changes nothing in the story, which goes on running
// underneath while every touch stays with the backlog.
#pragma once

#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "game/base/Layer_Base.h"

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
    static constexpr int kZList = 3;
    // A touch that moves this far from where it went down is a drag and does not close.
    static constexpr float kDragDistance = 20;

    static Layer_Log* create();

    void constructLayout() override;

    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    engine::ListArea* list() const { return list_; }
    std::string typeName() const override { return "Layer_Log"; }

    bool moved = false;
    engine::Vec2 touchStart;

    // Entries laid out a frame after the first two screens.
    static constexpr size_t kEntriesPerFrame = 120;
    // Whether entries are still waiting to be laid out.
    bool isFilling() const { return nextPending_ < pending_.size(); }

  private:
    static constexpr const char* kFillTimer = "backlog_fill";
    engine::Node* makeEntry(const std::string& text) const;
    void appendPending(size_t count, float height);

    engine::ListArea* list_ = nullptr;
    std::vector<std::string> pending_;
    size_t nextPending_ = 0;
};

// The entries of the current scene up to its stored step, as the backlog shows them.
std::vector<std::string> currentSceneBacklog();
