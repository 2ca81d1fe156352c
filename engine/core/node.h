// Node: the element of the scene tree. Children are ordered by z-order, then by insertion order;
// each node has a transform (position, anchor, content size, scale, rotation), visibility,
// opacity and tint that cascade to its children, timed actions and timers.
//
// Stage membership: a node is "on stage" while it is part of the running scene's tree. Entering
// calls onStageEnter() on the node, then on its children (top-down), and once the whole subtree
// is on stage onEntryTransitionFinished() the same way; leaving calls onStageExit() on the node,
// then on its children. The base versions do nothing, so overrides may call them in any order.
// Actions and timers run only while the node is on stage. Removing a node with cleanup drops its
// actions and timers (and those of its subtree); removing it without cleanup pauses them until it
// enters the stage again, where they resume from where they stopped.
//
// Changing the tree from a call-back (an action, a timer, a touch handler, an enter or exit hook)
// is safe, including removing the node itself or one of its ancestors: the caller keeps the node
// alive until its call-back returns. draw() must not change the tree.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/geometry.h"

namespace engine {

class Action;
class Canvas;

inline constexpr int kNoTag = -1;

// What visit() hands down to a child, and what draw() gets: the world transform, and the
// opacity and tint in effect for the node.
struct DrawContext {
    Affine world;       // node space -> design space
    float opacity = 1;  // effective opacity 0..1 (own opacity times what the parents cascade)
    Color3 tint;        // effective tint (own colour modulated by what the parents cascade)
};

class Node : public Counted {
  public:
    static Node* create();
    bool init() { return true; }
    Node();
    ~Node() override;

    // --- tree -----------------------------------------------------------------------------
    // A child that already has a parent, the node itself or one of its ancestors is refused.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* findChild(int tag) const;  // first child with the tag in draw order, or null
    Node* findChild(const std::string& name) const;
    const std::vector<Node*>& children() const;  // sorted by z-order, then insertion order
    Node* parent() const { return parent_; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int zOrder() const { return zOrder_; }
    // A node given a new z-order goes after the siblings that already have that z-order.
    void setZOrder(int z);

    // --- transform (design units; y grows upwards; rotation in degrees, clockwise) ---------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 anchorPoint() const { return anchor_; }  // fraction of the content size; (0,0) default
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Size contentSize() const { return size_; }
    virtual void setContentSize(Size s) { size_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool isShown() const;  // visible, and every ancestor visible too
    // A culled node and its subtree are skipped by drawing only: they stay visible, take
    // touches and run their actions. Containers cull children they know to be out of view.
    bool isCulled() const { return culled_; }
    void setCulled(bool on) { culled_ = on; }

    // --- opacity and tint -------------------------------------------------------------------
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    Color3 color() const { return color_; }
    virtual void setColor(Color3 c) { color_ = c; }
    bool cascadesOpacity() const { return cascadeOpacity_; }  // on by default
    void setCascadesOpacity(bool on) { cascadeOpacity_ = on; }
    bool cascadesColor() const { return cascadeColor_; }  // on by default
    void setCascadesColor(bool on) { cascadeColor_ = on; }
    float displayedOpacity() const;  // 0..1, own opacity times every cascading ancestor's
    Color3 displayedColor() const;

    // --- geometry ---------------------------------------------------------------------------
    Affine nodeToParent() const;
    Affine nodeToWorld() const;  // node space -> design (scene) space
    Affine worldToNode() const;
    Vec2 toWorld(Vec2 local) const { return nodeToWorld().apply(local); }
    Vec2 toLocal(Vec2 world) const { return worldToNode().apply(world); }
    Rect boundingBox() const;        // content rectangle in the parent's space
    // Whether a world point is on the node: inside its content rectangle, unless a kind of node
    // narrows that to its picture's shape.
    virtual bool hitTest(Vec2 world) const;

    // --- stage ------------------------------------------------------------------------------
    bool isOnStage() const { return onStage_; }
    virtual void onStageEnter() {}
    virtual void onEntryTransitionFinished() {}
    virtual void onStageExit() {}
    virtual void onCleanup() {}  // called when removed with cleanup

    // --- actions ----------------------------------------------------------------------------
    // Retains and starts the action; an action already running elsewhere is cloned first.
    // Returns the action that runs (null for null).
    Action* startAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopActions();  // properties stay where they are
    Action* findAction(int tag) const;
    int actionCount() const;

    // --- timers (keys are unique per node; scheduling an existing key replaces it) -----------
    // The call-back gets the seconds since its previous call (or since it was scheduled).
    using TimerFn = std::function<void(float)>;
    void every(const std::string& key, double interval, TimerFn fn);  // interval 0: every frame
    void after(const std::string& key, double delay, TimerFn fn);     // once
    void cancelTimer(const std::string& key);
    void cancelTimers();
    bool hasTimer(const std::string& key) const;
    void setUpdating(bool on);  // on: update(dt) is called every frame while on stage
    bool isUpdating() const { return updating_; }
    virtual void update(float /*dt*/) {}

    // --- drawing and inspection --------------------------------------------------------------
    // Draws this node's own content; children are drawn by visit(). Default: nothing.
    virtual void draw(Canvas& canvas, const DrawContext& ctx);
    // Draws the subtree if visible: children with negative z, the node, then the other children.
    // `inherited` is what the parent hands down (its context, or neutral where it does not
    // cascade).
    void visit(Canvas& canvas, const DrawContext& inherited);
    virtual std::string typeName() const { return "Node"; }
    // Extra text for the tree dump (a label's text, a sprite's frame name); empty by default.
    virtual std::string describe() const { return {}; }

  private:
    friend class Stage;
    friend class Scheduler;
    friend class TouchDispatcher;
    struct Timer;

    void sortChildren() const;
    void detachChild(Node* child, bool cleanup);  // exit, cleanup, unlink; releases the child
    void enterStage();
    void finishEntry();
    void exitStage();
    void cleanupTree();
    void pauseSchedule(double now);
    void resumeSchedule(double now);
    void refreshScheduling();  // joins or leaves the scheduler as needed
    void tick(double now, float dt);
    void tickActions(double now);
    void tickTimers(double now);
    void scheduleTimer(const std::string& key, double interval, bool once, TimerFn fn);
    void dropFinishedActions();

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;  // each child retained
    mutable bool childrenDirty_ = false;
    uint64_t arrival_ = 0;  // insertion order among siblings
    uint64_t nextArrival_ = 0;
    int tag_ = kNoTag;
    int zOrder_ = 0;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_{0, 0};
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true;
    bool culled_ = false;
    uint8_t opacity_ = 255;
    Color3 color_;
    bool cascadeOpacity_ = true, cascadeColor_ = true;
    bool onStage_ = false;
    bool updating_ = false;
    bool tickingActions_ = false;
    bool ownsTouchHandlers_ = false;
    long schedulerSlot_ = -1;

    std::vector<Retained<Action>> actions_;
    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace engine
