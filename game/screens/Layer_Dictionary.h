// Layer_Dictionary: the term dictionary, a window over the screen that opens it (the title, the
// story, in place of the pause menu): a dimmed background, a close button and a book of pages
// of three unlocked terms each, the newest first, turned by swiping or by the page buttons that
// show when there are two pages or more. It shows the terms unlocked when it opens and swallows
// every touch while it is open.
//
// Made through createScreen<Layer_Dictionary>() (no create of its own).
#pragma once

#include "game/base/Layer_Base.h"

namespace engine {
class ImageButton;
class PagedArea;
enum class PageEvent;
}  // namespace engine

class Layer_Dictionary : public Layer_Base {
  public:
    static constexpr int kZDim = 1;
    static constexpr int kZPages = 3;
    static constexpr int kZButtons = 5;

    // The number of pages for n unlocked terms, three to a page.
    static int pageCountFor(int terms);

    void constructLayout() override;

    void onClickCloseMenu(engine::Node* sender);
    void onClickNextPageMenu(engine::Node* sender);
    void onClickPreviousPageMenu(engine::Node* sender);
    void pageViewEvent(engine::PagedArea* sender, engine::PageEvent type);

    engine::PagedArea* pageView() const { return pageView_; }
    engine::ImageButton* nextButton() const { return next_; }
    engine::ImageButton* previousButton() const { return previous_; }
    std::string typeName() const override { return "Layer_Dictionary"; }

  private:
    void addPageButtons();
    // Builds the page on screen and the pages either side of it.
    void buildAround(int page);

    engine::PagedArea* pageView_ = nullptr;
    engine::ImageButton* next_ = nullptr;
    engine::ImageButton* previous_ = nullptr;
};
