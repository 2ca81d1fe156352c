// PagedArea: a horizontal row of pages the size of the view, turned by swiping or by call. A
// swipe that ends further than the turn threshold from where it began turns one page in its
// direction; a shorter one slides back. Turns glide (easing out) over turnSeconds(); when a
// glide started by a release or by turnToPage() comes to rest, the page-turned event is sent once
// and currentPage() names the page now shown. showPage() changes the page at once, without event.
//
// The page dots sit above the pages, centred horizontally at a tenth of the height by default,
// moved by setDotsOffset(). The mouse wheel over the pages turns them one at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/widgets/page_dots.h"
#include "engine/widgets/scroll_area.h"

namespace engine {

enum class PageEvent { Turned = 0 };

class PagedArea : public ScrollArea {
  public:
    using EventHandler = std::function<void(PagedArea* sender, PageEvent event)>;

    static PagedArea* create(Size viewSize);
    bool init(Size viewSize);

    // The page takes the view's size and the next place in the row; null is ignored.
    void addPage(Node* page);
    void removeAllPages();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    Node* page(int index) const;
    int currentPage() const { return current_; }  // -1 without pages

    void showPage(int index);    // clamped; at once, no event
    void turnToPage(int index);  // clamped; glides over turnSeconds()
    void turnToPage(int index, double seconds);
    // Turns `pages` pages on (negative: back) from the page shown, as a swipe would; false, and
    // nothing done, while a turn is under way or when no page lies that way.
    bool turnBy(int pages);

    void setTurnSeconds(double seconds) { turnSeconds_ = seconds; }
    double turnSeconds() const { return turnSeconds_; }
    // Distance a swipe must cover to turn a page; 0 (the default) means a quarter of the width.
    void setTurnThreshold(float units) { threshold_ = units; }
    float turnThreshold() const;

    void onPageEvent(EventHandler handler) { handler_ = std::move(handler); }

    // --- page dots -----------------------------------------------------------------------------
    void setDotsVisible(bool on);
    bool dotsVisible() const;
    void setDotGap(float gap) { dots_->setGap(gap); }
    void setDotScale(float scale) { dots_->setDotScale(scale); }
    void setDotColor(Color4 color) { dots_->setDotColor(color); }
    void setSelectedDotColor(Color3 color) { dots_->setSelectedColor(color); }
    void setDotsOffset(Vec2 offset);
    Vec2 dotsOffset() const { return dotsOffset_; }
    PageDots* dots() const { return dots_; }

    void setContentSize(Size size) override;
    std::string typeName() const override { return "PagedArea"; }
    std::string describe() const override;

  protected:
    void dragReleased(float velocity, float startOffset) override;
    // The wheel over the pages turns one page per turn of the wheel: towards the player the next
    // page, away from the player the previous one. A vertical area on a page that has something
    // to scroll hears the wheel first.
    bool wheelTurned(Vec2 at, float notches) override;
    void glideFinished() override;

  private:
    int nearestPage(float offset) const;
    void placePages();
    void placeDots();
    void settleOn(int index, double seconds);
    void finishTurn();

    std::vector<Retained<Node>> pages_;
    int current_ = -1;
    bool turning_ = false;
    double turnSeconds_ = 0.3;
    float threshold_ = 0;
    EventHandler handler_;
    PageDots* dots_ = nullptr;
    Vec2 dotsOffset_;
};

}  // namespace engine
