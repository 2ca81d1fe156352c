// ListArea: a vertical scroll area whose inner container holds items stacked from the top down in
// the order they were appended, each centred across the width, with an optional gap between
// neighbours. The inner height follows the items (at least the view's height, so a short list
// sits at the top). Items are placed when they are appended or removed; refreshLayout() places
// them again, picking up items whose size changed after appending, and items removed from the
// tree by other code are dropped there (and before the area is measured or drawn). Items wholly
// outside a clipping view are culled: not drawn, though shown and laid out as ever.
#pragma once

#include <string>
#include <vector>

#include "engine/widgets/scroll_area.h"

namespace engine {

class ListArea : public ScrollArea {
  public:
    static ListArea* create(Size viewSize);
    bool init(Size viewSize);

    void append(Node* item);  // null is ignored
    // Appends the items in order and places them once (null is ignored): many items at once.
    void append(const std::vector<Node*>& items);
    // Puts the items, in order, before the first one (null is ignored); what is in view stays in
    // view, the offset growing by the height put in front of it.
    void prepend(const std::vector<Node*>& items);
    void removeItem(Node* item);
    void removeAllItems();
    size_t itemCount() const { return items_.size(); }
    Node* item(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

    void setItemGap(float gap);
    float itemGap() const { return gap_; }

    void refreshLayout();
    void setContentSize(Size size) override;  // the view's size; the items are placed again

    void draw(Canvas& canvas, const DrawContext& ctx) override;
    std::string typeName() const override { return "ListArea"; }

  protected:
    void layOutIfNeeded() override;

  private:
    void cullItemsOutsideView();

    std::vector<Retained<Node>> items_;
    float gap_ = 0;
};

}  // namespace engine
