// Widget: the touch handler's life on stage, the hit test through clipping ancestors, and the
// hand-on of touches to the scrolling area around the widget.
#include "engine/widgets/widget.h"

#include "engine/core/stage.h"
#include "engine/render/clip_node.h"
#include "engine/widgets/scroll_area.h"

namespace engine {

// Connects a widget to the stage's touch dispatcher and shares each claimed touch with the nearest
// scrolling ancestor. The handler is made once here and attached only while the widget is on stage
// with touches enabled. A touch enters through handleBegan, which decides the claim, and then goes
// through handleMoved and handleEnded, where the ancestor may take it over. The lambdas capture a
// bare this, so the entry points retain the widget while call-backs run.
Widget::Widget() {
    handler_ = TouchHandler::create();
    handler_->setSwallows(swallows_);
    handler_->began = [this](Touch& t) { return handleBegan(t); };
    handler_->moved = [this](Touch& t) { handleMoved(t); };
    handler_->ended = [this](Touch& t) { handleEnded(t, false); };
    handler_->cancelled = [this](Touch& t) { handleEnded(t, true); };
    // Every widget hears the wheel, so a button inside a list never stops the list's wheel.
    handler_->wheel = [this](Vec2 at, float notches) {
        if (!enabled_ || !touchEnabled_ || !isShown()) return false;
        Retained<Widget> hold(this);
        return wheelTurned(at, notches);
    };
}

// The dispatcher drops the handlers of a destroyed node by itself.
Widget::~Widget() = default;

void Widget::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    // Off stage only the flag is recorded; onStageEnter() attaches later.
    if (on && isOnStage()) attachHandler();
    if (!on) detachHandler();
}

void Widget::setSwallowsTouches(bool on) {
    swallows_ = on;
    handler_->setSwallows(on);
}

void Widget::setEnabled(bool on) {
    if (enabled_ == on) return;
    // The handler stays attached. Disabling blocks new claims, but a touch already claimed still
    // gets its moves and its end.
    enabled_ = on;
    enabledChanged();
}

bool Widget::isPointInside(Vec2 world) const {
    if (!hitTest(world)) return false;
    // A widget scrolled partly out of view still covers the point by its own bounds, so each
    // active clip above it must contain the point too.
    for (const Node* n = parent(); n; n = n->parent()) {
        const auto* clip = dynamic_cast<const ClipNode*>(n);
        if (clip && clip->isClipping() && !clip->hitTest(world)) return false;
    }
    return true;
}

void Widget::onStageEnter() {
    Node::onStageEnter();
    if (touchEnabled_) attachHandler();
}

void Widget::onStageExit() {
    detachHandler();
    Node::onStageExit();
}

ScrollArea* Widget::scrollingAncestor() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* area = dynamic_cast<ScrollArea*>(n)) return area;
    return nullptr;
}

void Widget::attachHandler() {
    // Both setTouchEnabled() and onStageEnter() can ask for this, and the flag keeps the handler
    // from being registered twice.
    if (attached_) return;
    Stage::instance().touches().attach(handler_.get(), this);
    attached_ = true;
}

void Widget::detachHandler() {
    if (!attached_) return;
    Stage::instance().touches().detach(handler_.get());
    attached_ = false;
}

bool Widget::handleBegan(Touch& touch) {
    if (!enabled_ || !touchEnabled_ || !isShown()) return false;
    Retained<Widget> hold(this);
    if (!touchBegan(touch)) return false;
    // Forgets any earlier takeover, so a new touch with the same id is not mistaken for a taken
    // one.
    takenOverTouch_ = -1;
    if (ScrollArea* area = scrollingAncestor()) area->descendantBegan(this, touch);
    return true;
}

void Widget::handleMoved(Touch& touch) {
    Retained<Widget> hold(this);
    // Read before the area is asked, so touchTakenOver() runs once per takeover. If the area
    // claims touch 3, that move stores 3 and notifies; the next finds taken true and just returns.
    // Should the area later decline a move, touchMoved() stays silent for that touch.
    const bool taken = touch.id == takenOverTouch_;
    if (ScrollArea* area = scrollingAncestor()) {
        Retained<ScrollArea> holdArea(area);
        if (area->descendantMoved(this, touch)) {  // the area drags with this touch
            if (!taken) {
                takenOverTouch_ = touch.id;
                touchTakenOver(touch);
            }
            return;
        }
    }
    if (!taken) touchMoved(touch);
}

void Widget::handleEnded(Touch& touch, bool cancelled) {
    Retained<Widget> hold(this);
    const bool taken = touch.id == takenOverTouch_;
    takenOverTouch_ = -1;
    if (!taken) {
        if (cancelled)
            touchCancelled(touch);
        else
            touchEnded(touch);
    }
    // Looked up after the call-backs, which may have moved the widget to another parent. The area
    // hears the end whether or not it had taken the touch.
    if (ScrollArea* area = scrollingAncestor()) {
        Retained<ScrollArea> holdArea(area);
        area->descendantEnded(this, touch, cancelled);
    }
}

}  // namespace engine
