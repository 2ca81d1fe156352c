// ClipNode: pushes a clip rectangle in its draw and pops it from its last child's draw.
#include "engine/render/clip_node.h"

#include <algorithm>
#include <climits>

#include "engine/core/canvas.h"

namespace engine {

// The hidden last child: pops the clip its parent pushed.
class ClipNode::End final : public Node {
  public:
    bool init() { return true; }
    bool pending = false;
    void draw(Canvas& canvas, const DrawContext&) override {
        if (!pending) return;
        pending = false;
        canvas.popClip();
    }
    std::string typeName() const override { return "ClipEnd"; }
};

ClipNode* ClipNode::create(Size size) {
    return createAutoreleased<ClipNode>(size);
}

bool ClipNode::init(Size size) {
    setContentSize(size);
    end_ = new End();
    restoreClipEnd();
    return true;
}

ClipNode::~ClipNode() {
    if (end_) end_->release();
}

void ClipNode::restoreClipEnd() {
    if (end_->parent() == this) return;
    if (end_->parent()) end_->removeFromParent(false);
    addChild(end_, INT_MAX);
}

void ClipNode::draw(Canvas& canvas, const DrawContext& ctx) {
    auto* end = static_cast<End*>(end_);
    if (!clipping_ || end->parent() != this) return;
    const Size s = contentSize();
    Vec2 c[4] = {ctx.world.apply({0, 0}), ctx.world.apply({s.width, 0}),
                 ctx.world.apply({s.width, s.height}), ctx.world.apply({0, s.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    canvas.pushClip({x0, y0, x1 - x0, y1 - y0});
    end->pending = true;
}

}  // namespace engine
