// Node: the scene tree, transforms, cascading opacity and tint, stage membership and drawing.
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/action.h"
#include "engine/core/stage.h"

namespace engine {

// Keeps the scene tree and derives from it the transforms, opacity, tint and draw order. A parent
// holds one reference to each child, taken in addChild and given back in detachChild or the
// destructor, while parent_ is a plain back pointer. Children are sorted lazily: changes only mark
// the list dirty, and children() or visit() sorts it on next use. Stage hooks run down the tree
// over retained snapshots because they may edit it, whereas drawing walks the live list and relies
// on draw() leaving it alone.
Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Stop without running anything: the node is going away.
    for (auto& action : actions_)
        if (action && action->isRunning()) action->stop();
    actions_.clear();
    timers_.clear();
    if (schedulerSlot_ >= 0) Stage::instance().scheduler().remove(this);
    if (ownsTouchHandlers_) Stage::instance().touches().detachAll(this);
    // A child retained elsewhere outlives this node, so its back pointer is cleared before the
    // reference from addChild is dropped.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// --- tree ---------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // The shorter overloads fill in what the child already carries, so a z-order or tag set
    // beforehand survives. Null is tested here because the child is read before the full overload
    // can refuse it.
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kNoTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    if (child->parent_) {
        std::fprintf(stderr, "Node::addChild: the child already has a parent\n");
        return;
    }
    // The walk starts at this node, so adding a node to itself is refused too. A cycle would make
    // the upward walks, such as nodeToWorld(), run forever.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            std::fprintf(stderr, "Node::addChild: a node cannot be its own descendant\n");
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival_++;
    children_.push_back(child);
    childrenDirty_ = true;
    if (onStage_) {
        // The whole subtree enters before the second pass begins. An enter hook may have taken the
        // child off again, and then that pass is skipped.
        child->enterStage();
        if (child->onStage_) child->finishEntry();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = findChild(tag)) removeChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Hooks may change the list; take the children one by one until none is left.
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    Retained<Node> hold(child);  // the exit hooks may drop other references
    // Exit and cleanup run while the child is still linked, so its hooks can still reach the
    // parent.
    if (child->onStage_) child->exitStage();
    if (cleanup) child->cleanupTree();
    // A hook may already have moved the child elsewhere.
    if (child->parent_ != this) return;
    // Searched from the end: children taken off last-first (removing all of them, a label's
    // letters) are found at once and erased without moving the others.
    auto it = std::find(children_.rbegin(), children_.rend(), child);
    // A reverse iterator's base() lies one past its element, hence the step. With children A, B, C
    // and C found first, base() is the end, and std::next(it).base() is C itself.
    if (it != children_.rend()) children_.erase(std::next(it).base());
    child->parent_ = nullptr;
    child->release();
}

// Const because the list and its dirty flag are mutable. std::sort does not keep equal elements in
// order, so arrival_ breaks ties: (z 0, arrival 5), (z 0, arrival 2), (z -1, arrival 7) become
// arrivals 7, 2, 5.
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// The reference is to the live list; code that may change the tree while iterating must copy it
// first.
const std::vector<Node*>& Node::children() const {
    sortChildren();
    return children_;
}

Node* Node::findChild(int tag) const {
    for (Node* child : children())
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::findChild(const std::string& name) const {
    for (Node* child : children())
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::setZOrder(int z) {
    zOrder_ = z;
    if (parent_) {
        // A new arrival number is taken even when z stays the same, so of siblings A and B, both
        // at 0, A.setZOrder(0) moves A after B.
        arrival_ = parent_->nextArrival_++;
        parent_->childrenDirty_ = true;
    }
}

bool Node::isShown() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- opacity and tint ---------------------------------------------------------------------

float Node::displayedOpacity() const {
    float own = opacity_ / 255.0f;
    // The recursion ends at the first parent that does not cascade, so opacities above it have no
    // effect here. Two cascading levels at 128 give about 0.25.
    return (parent_ && parent_->cascadeOpacity_) ? own * parent_->displayedOpacity() : own;
}

static Color3 modulate(Color3 a, Color3 b) {
    // Adding 127 rounds to nearest instead of down: 100 x 130 gives 51, not 50. A channel of 255
    // leaves the other unchanged.
    auto mul = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); };
    return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b)};
}

Color3 Node::displayedColor() const {
    return (parent_ && parent_->cascadeColor_) ? modulate(color_, parent_->displayedColor())
                                               : color_;
}

// --- geometry -----------------------------------------------------------------------------

Affine Node::nodeToParent() const {
    const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    Affine t;
    // Clockwise rotation with y up, after scaling, around the anchor.
    t.a = cs * scaleX_;
    // At 90 degrees the local point (1, 0) maps to (0, -1) at scale 1: right turns to down, which
    // is clockwise with y up.
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    const float ax = anchor_.x * size_.width, ay = anchor_.y * size_.height;
    // Chosen so that the anchor lands exactly on position_. For size 100 x 50, anchor (0.5, 0.5),
    // scale 2 and position (10, 20), the translation is (-90, -30), and local (50, 25) maps to
    // (10, 20).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::nodeToWorld() const {
    Affine t = nodeToParent();
    // Each parent goes on the left because its transform applies after those below it. Nothing is
    // cached, so the cost grows with depth on each call.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParent() * t;
    return t;
}

Affine Node::worldToNode() const {
    return nodeToWorld().inverse();
}

Rect Node::boundingBox() const {
    return nodeToParent().boundsOf(size_);
}

bool Node::hitTest(Vec2 world) const {
    // Testing in node space makes rotation and scale count exactly, where boundingBox() would also
    // take in the empty corners of a rotated node.
    return Rect({0, 0}, size_).contains(toLocal(world));
}

// --- stage membership ---------------------------------------------------------------------

void Node::enterStage() {
    Retained<Node> hold(this);
    // Set before the hook, so children the hook adds enter at once through addChild; the onStage_
    // test in the loop below then keeps them from entering twice.
    onStage_ = true;
    resumeSchedule(Stage::instance().now());
    onStageEnter();
    const std::vector<Retained<Node>> snapshot(children().begin(), children().end());
    for (const auto& child : snapshot) {
        if (!onStage_) return;  // a hook took this node off the stage again
        if (child->parent_ == this && !child->onStage_) child->enterStage();
    }
}

void Node::finishEntry() {
    Retained<Node> hold(this);
    onEntryTransitionFinished();
    const std::vector<Retained<Node>> snapshot(children().begin(), children().end());
    for (const auto& child : snapshot) {
        if (!onStage_) return;
        if (child->parent_ == this && child->onStage_) child->finishEntry();
    }
}

void Node::exitStage() {
    Retained<Node> hold(this);
    // The node still counts as on stage during its own hook and while its children leave; the flag
    // drops and the schedule pauses only afterwards.
    onStageExit();
    const std::vector<Retained<Node>> snapshot(children().begin(), children().end());
    for (const auto& child : snapshot)
        if (child->parent_ == this && child->onStage_) child->exitStage();
    onStage_ = false;
    pauseSchedule(Stage::instance().now());
}

void Node::cleanupTree() {
    Retained<Node> hold(this);
    // Actions and timers go before onCleanup() runs. Stage membership is not tested, so a subtree
    // that is already off stage is cleaned up as well.
    stopActions();
    cancelTimers();
    onCleanup();
    const std::vector<Retained<Node>> snapshot(children().begin(), children().end());
    for (const auto& child : snapshot)
        if (child->parent_ == this) child->cleanupTree();
}

// --- drawing ------------------------------------------------------------------------------

void Node::draw(Canvas&, const DrawContext&) {}

void Node::visit(Canvas& canvas, const DrawContext& inherited) {
    if (!visible_ || culled_) return;
    DrawContext own;
    own.world = inherited.world * nodeToParent();
    own.opacity = inherited.opacity * (opacity_ / 255.0f);
    own.tint = modulate(color_, inherited.tint);

    DrawContext down = own;
    // Without cascading, children start from neutral values, which also cuts off what came from
    // further up, matching displayedOpacity() and displayedColor().
    if (!cascadeOpacity_) down.opacity = 1;
    if (!cascadeColor_) down.tint = Color3{};

    sortChildren();
    size_t i = 0;
    // The index carries over to the last loop: with z-orders -2, -1, 0 and 3, two children are
    // drawn behind this node's content and two in front.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(canvas, down);
    draw(canvas, own);
    for (; i < children_.size(); ++i) children_[i]->visit(canvas, down);
}

}  // namespace engine
