// ClipNode: pushes a clip rectangle in its draw and pops it from its last child's draw.
#include "engine/render/clip_node.h"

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
    canvas.pushClip(ctx.world.boundsOf(contentSize()));
    end->pending = true;
}

}  // namespace engine
