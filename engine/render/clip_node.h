// ClipNode: a node whose children are drawn only inside its content rectangle (the axis-aligned
// box around it in design space) — the base of scroll and list views. Children with a negative
// z-order are drawn before the node itself and so are not clipped.
//
// The clip is pushed when the node draws and popped by a hidden last child (z-order INT_MAX)
// once the other children are drawn; should that child be removed (removeAllChildren), the
// node stops clipping until restoreClipEnd() puts it back.
#pragma once

#include "engine/core/node.h"

namespace engine {

class ClipNode : public Node {
  public:
    static ClipNode* create(Size size);
    bool init(Size size);
    ~ClipNode() override;

    void setClipping(bool on) { clipping_ = on; }
    bool isClipping() const { return clipping_; }
    void restoreClipEnd();

    void draw(Canvas& canvas, const DrawContext& ctx) override;
    std::string typeName() const override { return "ClipNode"; }

  private:
    class End;
    Node* end_ = nullptr;  // retained
    bool clipping_ = true;
};

}  // namespace engine
