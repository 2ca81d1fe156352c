// One-by-one touch dispatch.
//
// A TouchHandler is asked in priority order when a touch begins; its `began` returns true to
// claim the touch. A claiming handler that swallows (at that moment) stops the touch from
// reaching lower handlers. Moves, ends and cancels go only to the handlers that claimed that
// touch, in the order they claimed it; a handler that claimed a touch always hears how it ends
// (ended or cancelled), unless it is detached first.
//
// Scene-graph handlers are ordered by the draw order of their node: the node drawn on top is
// asked first (handlers of one node in the order they were attached); handlers of invisible
// nodes (or with an invisible ancestor) and of nodes not on stage are skipped. Fixed-priority
// handlers are asked by number, lower first: negative numbers before the scene-graph handlers,
// zero and positive numbers after them; equal numbers in the order they were attached.
//
// Attaching and detaching during a dispatch is safe: a handler detached during a dispatch gets
// nothing more; one attached during a dispatch is asked from the next touch on.
//
// A mouse wheel turned at a point is offered in the same order to the handlers with a `wheel`
// call-back, until one takes it (returns true). A handler without one that swallows touches and
// whose node lies under the point stops the wheel there, so a dialog above a scrolling list
// keeps the list from scrolling beneath it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/geometry.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;  // design space
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 delta() const { return location - previousLocation; }
};

class TouchHandler : public Counted {
  public:
    static TouchHandler* create();
    bool init() { return true; }

    std::function<bool(Touch&)> began;  // unset: never claims
    std::function<void(Touch&)> moved;
    std::function<void(Touch&)> ended;
    std::function<void(Touch&)> cancelled;
    // The wheel turned at a design point by `notches` (positive: away from the player, towards
    // the start of a list); true when the handler used it.
    std::function<bool(Vec2 at, float notches)> wheel;

    bool swallows() const { return swallow_; }
    void setSwallows(bool on) { swallow_ = on; }  // may change at any moment
    bool isEnabled() const { return enabled_; }   // a disabled handler is not asked to claim
    void setEnabled(bool on) { enabled_ = on; }

  private:
    bool swallow_ = false;
    bool enabled_ = true;
};

class TouchDispatcher {
  public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registers a handler ordered by the node's place in the scene graph. The handler is
    // dropped automatically when the node is destroyed. A handler is attached once at most.
    void attach(TouchHandler* handler, Node* owner);
    void attachFixed(TouchHandler* handler, int priority);
    void detach(TouchHandler* handler);  // safe during dispatch
    void detachAll(Node* owner);
    void detachEverything();
    size_t handlerCount() const;
    bool isAttached(const TouchHandler* handler) const;

    // Raw input in design coordinates; called by the stage's frame step.
    void touchDown(int id, Vec2 at);
    void touchMove(int id, Vec2 at);
    void touchUp(int id, Vec2 at);
    void touchCancel(int id);
    void cancelAll();
    // Offers a turn of the mouse wheel at a design point; true when a handler used it.
    bool wheelTurned(Vec2 at, float notches);
    // The node of the first enabled scene-graph handler, in the order a touch beginning at the
    // design point would ask them, whose node lies under the point; null when there is none.
    // Nothing is called: it tells whether a button is the front-most touch target at a point.
    Node* frontOwnerAt(Vec2 at) const;
    size_t activeTouchCount() const { return active_.size(); }

  private:
    struct Entry;
    struct ActiveTouch {
        Touch touch;
        std::vector<std::shared_ptr<Entry>> claimers;
    };
    std::vector<std::shared_ptr<Entry>> candidatesFor() const;
    void finish(int id, Vec2 at, bool cancelled);

    std::vector<std::shared_ptr<Entry>> entries_;
    std::map<int, ActiveTouch> active_;
    uint64_t nextSeq_ = 0;
};

}  // namespace engine
