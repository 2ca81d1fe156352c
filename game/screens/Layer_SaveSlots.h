// Layer_SaveSlots: the save page. One row per slot, the quick save first and then slots 1 to 6:
// a thumbnail of the background saved, the slot's name, the chapter and when it was saved, and
// the line on screen then. ロード loads a filled slot (the screen beneath changes into the story
// player at that place); セーブ, shown while a story is being read beneath, stores the story's
// place in a page slot (the quick save slot is F5's). The back button, like Esc, closes the page.
// It opens over the story or the title with F2, and from the accessibility page.
#pragma once

#include <string>
#include <vector>

#include "game/base/Layer_Base.h"

namespace engine {
class ImageButton;
class Label;
}  // namespace engine

class Layer_SaveSlots : public Layer_Base {
  public:
    static constexpr const char* kTitle = "セーブ・ロード";
    static constexpr const char* kQuickName = "クイックセーブ";
    static constexpr const char* kEmptyLine = "（空き）";
    static constexpr int kZRows = 3;
    static constexpr int kZControls = 5;
    static constexpr int kZOverScreen = 20;

    static Layer_SaveSlots* create();
    void loadSpriteFrameCached() override;
    void removeSpriteFrameCached() override;
    void constructLayout() override;
    void onClickBackMenu(engine::Node* sender);

    // The chapter as the page names it: "プロローグ" for the opening, else "第…章"; a branch is
    // named by the chapter it was entered from.
    static std::string chapterName(const std::string& scene);

    // The row of a slot: its buttons (null when not offered) and its texts.
    struct Row {
        int slot = 0;
        engine::ImageButton* saveButton = nullptr;
        engine::ImageButton* loadButton = nullptr;
        engine::Label* heading = nullptr;
        engine::Label* line = nullptr;
        engine::Node* thumbnail = nullptr;
    };
    const std::vector<Row>& rows() const { return rows_; }

    std::string typeName() const override { return "Layer_SaveSlots"; }

  private:
    void buildRows();
    void addRow(int slot, float top);
    void saveInto(int slot);

    std::vector<Row> rows_;
    std::vector<engine::Node*> rowNodes_;
    float rowsTop_ = 0;
    std::vector<std::string> sheetsLoaded_;  // the story sheets this page read, removed with it
};
