// Widget: a node that takes touches through its own one-by-one handler, registered in scene-graph
// order while the widget is on stage. A widget claims a touch only when it is enabled, takes
// touches, is shown, and its touchBegan() says so; it swallows what it claims unless told not to.
//
// A widget inside a scrolling area hands its touches on to that area as well, so that a drag which
// starts on a button or on a nested area can still scroll the area around it: once the area
// decides the drag is its own, the widget hears touchTakenOver() and gets nothing more of that
// touch.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/core/touch.h"

namespace engine {

class ScrollArea;

class Widget : public Node {
  public:
    ~Widget() override;

    // Touch handling is off by default for the plain widget and on for the interactive ones.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowsTouches(bool on);
    bool swallowsTouches() const { return swallows_; }
    // A disabled widget claims no touches (and may look different, see the subclasses).
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    // The world point lies on the widget and inside the clip of every clipping ancestor.
    bool isPointInside(Vec2 world) const;

    void onStageEnter() override;
    void onStageExit() override;
    std::string typeName() const override { return "Widget"; }

  public:
    Widget();
    bool init() { return true; }

  protected:
    virtual bool touchBegan(Touch& /*touch*/) { return false; }
    virtual void touchMoved(Touch& /*touch*/) {}
    virtual void touchEnded(Touch& /*touch*/) {}
    virtual void touchCancelled(Touch& /*touch*/) {}
    // A scrolling ancestor took the touch over: drop it without effect (a button is not clicked).
    virtual void touchTakenOver(Touch& touch) { touchCancelled(touch); }
    virtual void enabledChanged() {}
    // The mouse wheel turned at a design point (see TouchHandler::wheel); true when used. By
    // default a widget leaves it to the handlers beneath it.
    virtual bool wheelTurned(Vec2 /*at*/, float /*notches*/) { return false; }

    // The nearest scrolling area among the ancestors, or null.
    ScrollArea* scrollingAncestor() const;

  private:
    friend class ScrollArea;
    void attachHandler();
    void detachHandler();
    bool handleBegan(Touch& touch);
    void handleMoved(Touch& touch);
    void handleEnded(Touch& touch, bool cancelled);

    Retained<TouchHandler> handler_;
    bool touchEnabled_ = false;
    bool swallows_ = true;
    bool enabled_ = true;
    bool attached_ = false;
    int takenOverTouch_ = -1;  // id of a touch an ancestor area has taken over
};

}  // namespace engine
