// PagedArea: the row of pages, turning by swipe and by call, the page-turned event and the dots.
#include "engine/widgets/paged_area.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

PagedArea* PagedArea::create(Size viewSize) {
    return createAutoreleased<PagedArea>(viewSize);
}

// The dots are a child of the area itself, not of the scrolled content, so they stay put while the
// pages slide, and they are hidden until setDotsVisible(true).
bool PagedArea::init(Size viewSize) {
    if (!ScrollArea::init(viewSize, ScrollAxis::Horizontal)) return false;
    setInertia(false);
    dots_ = PageDots::create();
    dots_->setVisible(false);
    addChild(dots_, INT_MAX - 1);
    placeDots();
    return true;
}

Node* PagedArea::page(int index) const {
    return index >= 0 && index < pageCount() ? pages_[static_cast<size_t>(index)].get() : nullptr;
}

// Ignores null and any node that already has a parent. The first page added becomes the current
// one; later ones leave the current page alone.
void PagedArea::addPage(Node* page) {
    if (!page || page->parent()) return;
    pages_.emplace_back(page);
    content()->addChild(page);
    placePages();
    if (current_ < 0) current_ = 0;
    dots_->setCount(pageCount());
    dots_->setSelected(current_);
}

void PagedArea::removeAllPages() {
    for (auto& p : pages_)
        if (p->parent() == content()) p->removeFromParent();
    pages_.clear();
    current_ = -1;
    // A turn under way is forgotten, so finishTurn() will not report it.
    turning_ = false;
    placePages();
    dots_->setCount(0);
}

void PagedArea::placePages() {
    const Size view = contentSize();
    for (size_t i = 0; i < pages_.size(); ++i) {
        Node* p = pages_[i].get();
        p->setContentSize(view);
        const Vec2 a = p->anchorPoint();
        // The anchor is added because a position places the anchor point: in a view 400 wide, page
        // 2 with anchor x 0.5 goes to 800 + 200 = 1000.
        p->setPosition(static_cast<float>(i) * view.width + a.x * view.width, a.y * view.height);
    }
    setInnerSize(
        {view.width * static_cast<float>(std::max<size_t>(1, pages_.size())), view.height});
}

void PagedArea::setContentSize(Size size) {
    ScrollArea::setContentSize(size);
    // The size can be set before init() has made the dots; there is nothing to place yet.
    if (!dots_) return;
    placePages();
    // Offsets scale with the width: page 2 moves from 800 to 1000 when the view grows from 400 to
    // 500.
    if (current_ >= 0) setScrollOffset(static_cast<float>(current_) * size.width);
    placeDots();
}

float PagedArea::turnThreshold() const {
    return threshold_ > 0 ? threshold_ : contentSize().width / 4;
}

int PagedArea::nearestPage(float offset) const {
    const float w = contentSize().width;
    if (pages_.empty() || w <= 0) return -1;
    // Rounds to the closer page: at width 400, offset 590 gives 1 and 610 gives 2.
    const int i = static_cast<int>(std::lround(offset / w));
    return std::clamp(i, 0, pageCount() - 1);
}

void PagedArea::showPage(int index) {
    if (pages_.empty()) return;
    current_ = std::clamp(index, 0, pageCount() - 1);
    // A direct jump is not a turn, so no Turned event follows.
    turning_ = false;
    setScrollOffset(static_cast<float>(current_) * contentSize().width);
    dots_->setSelected(current_);
}

void PagedArea::turnToPage(int index) {
    turnToPage(index, turnSeconds_);
}

void PagedArea::turnToPage(int index, double seconds) {
    if (pages_.empty()) return;
    settleOn(std::clamp(index, 0, pageCount() - 1), seconds);
}

bool PagedArea::turnBy(int pages) {
    if (pages_.empty() || turning_ || isMoving()) return false;
    const int to = std::clamp(current_ + pages, 0, pageCount() - 1);
    if (to == current_) return false;
    settleOn(to, turnSeconds_);
    return true;
}

bool PagedArea::wheelTurned(Vec2 at, float notches) {
    if (notches == 0 || !isPointInside(at)) return false;
    // One page per call, however many notches; a positive count goes back.
    turnBy(notches > 0 ? -1 : 1);
    return true;  // the pages take the wheel even at their ends: nothing behind them scrolls
}

void PagedArea::settleOn(int index, double seconds) {
    turning_ = true;
    const float target = static_cast<float>(index) * contentSize().width;
    // With nothing to glide, the turn ends here and the handler runs before this call returns.
    if (seconds <= 0 || scrollOffset() == target) {
        setScrollOffset(target);
        finishTurn();
        return;
    }
    glideToOffset(target, seconds, true);
}

void PagedArea::dragReleased(float /*velocity*/, float startOffset) {
    if (pages_.empty()) return;
    const float offset = scrollOffset();
    const int from = nearestPage(startOffset);
    int to = nearestPage(offset);
    const float moved = offset - startOffset;
    // Measured from the starting page, and one page at most: at width 400 with the default
    // threshold of 100, a drag from 400 to 520 turns to page 2, though 520 is nearer page 1.
    if (moved > turnThreshold())
        to = std::min(from + 1, pageCount() - 1);
    else if (moved < -turnThreshold())
        to = std::max(from - 1, 0);
    else
        to = from;
    const float target = static_cast<float>(to) * contentSize().width;
    if (offset == target && !turning_) return;  // a tap on a page at rest
    settleOn(to, turnSeconds_);
}

void PagedArea::glideFinished() {
    finishTurn();
}

void PagedArea::finishTurn() {
    current_ = nearestPage(scrollOffset());
    dots_->setSelected(current_);
    // Movement that was no turn updates the dots without an event.
    if (!turning_) return;
    turning_ = false;
    if (handler_) {
        // The handler may release this area or replace handler_, so both are held for the call;
        // turning_ is already false, so it may start another turn.
        Retained<PagedArea> hold(this);
        EventHandler handler = handler_;
        handler(this, PageEvent::Turned);
    }
}

void PagedArea::setDotsVisible(bool on) {
    dots_->setVisible(on);
}
bool PagedArea::dotsVisible() const {
    return dots_->isVisible();
}

void PagedArea::setDotsOffset(Vec2 offset) {
    dotsOffset_ = offset;
    placeDots();
}

void PagedArea::placeDots() {
    const Size s = contentSize();
    dots_->setPosition(Vec2{s.width / 2, s.height * 0.1f} + dotsOffset_);
}

std::string PagedArea::describe() const {
    return "page " + std::to_string(current_) + " of " + std::to_string(pageCount());
}

}  // namespace engine
