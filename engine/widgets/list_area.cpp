// ListArea: appending and removing items, and stacking them top-down in the inner container.
#include "engine/widgets/list_area.h"

#include <algorithm>
#include <cmath>

namespace engine {

ListArea* ListArea::create(Size viewSize) {
    return createAutoreleased<ListArea>(viewSize);
}

bool ListArea::init(Size viewSize) {
    return ScrollArea::init(viewSize, ScrollAxis::Vertical);
}

void ListArea::append(Node* item) {
    if (!item || item->parent()) return;
    items_.emplace_back(item);
    content()->addChild(item);
    refreshLayout();
}

void ListArea::append(const std::vector<Node*>& items) {
    for (Node* item : items) {
        if (!item || item->parent()) continue;
        items_.emplace_back(item);
        content()->addChild(item);
    }
    refreshLayout();
}

void ListArea::prepend(const std::vector<Node*>& items) {
    std::vector<Retained<Node>> front;
    float added = 0;
    for (Node* item : items) {
        if (!item || item->parent()) continue;
        front.emplace_back(item);
        content()->addChild(item);
        added += item->contentSize().height * std::fabs(item->scaleY()) + gap_;
    }
    if (front.empty()) return;
    // Into an empty list nothing was in view: it stays at its top.
    const bool wasEmpty = items_.empty();
    const float offset = scrollOffset();
    items_.insert(items_.begin(), front.begin(), front.end());
    refreshLayout();
    if (!wasEmpty) setScrollOffset(offset + added);
}

void ListArea::removeItem(Node* item) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [item](const Retained<Node>& r) { return r.get() == item; });
    if (it == items_.end()) return;
    Retained<Node> hold = *it;
    items_.erase(it);
    if (item->parent() == content()) item->removeFromParent();
    refreshLayout();
}

void ListArea::removeAllItems() {
    for (auto& item : items_)
        if (item->parent() == content()) item->removeFromParent();
    items_.clear();
    refreshLayout();
}

void ListArea::setItemGap(float gap) {
    gap_ = gap;
    refreshLayout();
}

void ListArea::setContentSize(Size size) {
    ScrollArea::setContentSize(size);
    refreshLayout();
}

void ListArea::layOutIfNeeded() {
    const bool lost = std::any_of(items_.begin(), items_.end(), [this](const Retained<Node>& r) {
        return r->parent() != content();
    });
    if (lost) refreshLayout();
}

void ListArea::refreshLayout() {
    // Items removed from the tree by other code leave the list too.
    std::erase_if(items_, [this](const Retained<Node>& r) { return r->parent() != content(); });
    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        total += items_[i]->contentSize().height * std::fabs(items_[i]->scaleY());
        if (i + 1 < items_.size()) total += gap_;
    }
    setInnerSize({contentSize().width, total});
    const Size inner = content()->contentSize();
    float top = inner.height;
    for (auto& item : items_) {
        const Size s = item->contentSize();
        const float w = s.width * std::fabs(item->scaleX());
        const float h = s.height * std::fabs(item->scaleY());
        const Vec2 anchor = item->anchorPoint();
        item->setPosition(inner.width / 2 + (anchor.x - 0.5f) * w, top - h + anchor.y * h);
        top -= h + gap_;
    }
}

void ListArea::draw(Canvas& canvas, const DrawContext& ctx) {
    // Placing items only moves them; the tree itself is left alone while drawing.
    layOutIfNeeded();
    cullItemsOutsideView();
    ScrollArea::draw(canvas, ctx);
}

// Items wholly above or below the part of the inner container in view are not drawn, so a long
// list costs a frame only what it shows. Without clipping every item is drawn, as it shows.
void ListArea::cullItemsOutsideView() {
    if (!isClipping()) {
        for (auto& item : items_) item->setCulled(false);
        return;
    }
    const float viewBottom = -content()->position().y;
    const float viewTop = viewBottom + contentSize().height;
    for (auto& item : items_) {
        const Rect box = item->boundingBox();
        item->setCulled(box.maxY() < viewBottom || box.minY() > viewTop);
    }
}

}  // namespace engine
