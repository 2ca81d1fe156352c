// One-by-one touch dispatch.
//
// A TouchHandler is asked in priority order when a touch begins; its `began` returns true to
// claim the touch. A claiming handler that swallows stops the touch from reaching lower handlers.
// Moves, ends and cancels go only to the handlers that claimed that touch.
//
// Scene-graph handlers are ordered by the draw order of their node: the node drawn on top is
// asked first; handlers of invisible nodes (or with an invisible ancestor) and of nodes not on
// stage are skipped. Fixed-priority handlers are asked by number, lower first: negative numbers
// before the scene-graph handlers, positive numbers after them.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/geometry.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;          // design space
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 delta() const { return location - previousLocation; }
};

class TouchHandler : public Counted {
public:
    static TouchHandler* create();
    bool init() { return true; }

    std::function<bool(Touch&)> began;   // unset: never claims
    std::function<void(Touch&)> moved;
    std::function<void(Touch&)> ended;
    std::function<void(Touch&)> cancelled;

    bool swallows() const { return swallow_; }
    void setSwallows(bool on) { swallow_ = on; }  // may change at any moment
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

private:
    bool swallow_ = false;
    bool enabled_ = true;
};

class TouchDispatcher {
public:
    // Registers a handler ordered by the node's place in the scene graph. The handler is
    // dropped automatically when the node is destroyed.
    void attach(TouchHandler* handler, Node* owner);
    void attachFixed(TouchHandler* handler, int priority);
    void detach(TouchHandler* handler);  // safe during dispatch
    void detachAll(Node* owner);
    size_t handlerCount() const;

    // Raw input in design coordinates; called by the stage's frame step.
    void touchDown(int id, Vec2 at);
    void touchMove(int id, Vec2 at);
    void touchUp(int id, Vec2 at);
    void touchCancel(int id);
    void cancelAll();
};

}  // namespace engine
