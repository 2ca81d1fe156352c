// Mouse-wheel scrolling of scroll areas.
#include "engine/widgets/wheel_scroll.h"

#include "engine/core/node.h"
#include "engine/core/stage.h"
#include "engine/widgets/scroll_area.h"

namespace engine {
namespace {

// The topmost visible scroll area under the point: children are drawn over their parent, and
// later children over earlier ones, so the walk goes from the last child inwards.
ScrollArea* areaAt(Node* node, Vec2 design) {
    if (node == nullptr || !node->isVisible()) return nullptr;
    const auto& children = node->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (ScrollArea* found = areaAt(*it, design)) return found;
    }
    auto* area = dynamic_cast<ScrollArea*>(node);
    if (area != nullptr && area->isPointInside(design)) return area;
    return nullptr;
}

}  // namespace

bool scrollWheelAt(Node* root, Vec2 design, float notches) {
    ScrollArea* area = areaAt(root, design);
    if (area == nullptr || area->isDragging()) return false;
    area->setScrollOffset(area->scrollOffset() - notches * kWheelNotchDistance);
    return true;
}

void installWheelScrolling() {
    Stage::instance().setWheelHandler([](Vec2 design, float notches) {
        scrollWheelAt(Stage::instance().runningScene(), design, notches);
    });
}

}  // namespace engine
