// Stage: the one running scene, the view and its design resolution, the frame loop.
//
// One frame (Stage::frame):
//   1. input    — queued raw input (touches in view pixels) is converted to design space,
//   2. touches  — and dispatched to the touch handlers,
//   3. scheduler — timers and actions advance to the clock's current time,
//   4. drain    — the release pool drops the references handed to it during the frame,
//   5. render   — the scene is drawn on the canvas, if one is attached.
//
// Design resolution with the exact-fit policy: the design rectangle is stretched over the whole
// view, each axis scaled on its own, so the visible rectangle is the design rectangle.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/event_bus.h"
#include "engine/core/geometry.h"
#include "engine/core/touch.h"

namespace engine {

class Node;
class Canvas;
class Scheduler;

class Stage {
public:
    static Stage& instance();

    // --- view -------------------------------------------------------------------------------
    void setViewSize(Size pixels);                 // window or offscreen size in pixels
    Size viewSize() const;
    void setDesignResolution(Size design);         // exact fit
    Size designSize() const;
    Rect visibleRect() const;                      // origin (0,0), the design size
    void setSafeArea(Rect pixels);                 // in view pixels; default the whole view
    Rect safeAreaRect() const;                     // in design units
    Vec2 viewToDesign(Vec2 pixel) const;           // pixel y grows downwards
    Vec2 designToView(Vec2 design) const;

    // --- scene ------------------------------------------------------------------------------
    void runScene(Node* scene);                    // replaces the running scene at once
    Node* runningScene() const;
    void end();                                    // removes the scene and drops everything

    // --- frame loop -------------------------------------------------------------------------
    void setClock(std::unique_ptr<Clock> clock);   // default: SteadyClock
    Clock& clock();
    double now() const;
    void setFrameInterval(double seconds);         // default 1/60
    double frameInterval() const;
    void stopLoop();                               // background: frame() does nothing
    void startLoop();                              // foreground: time paused while stopped
    bool isLoopRunning() const;
    void frame();                                  // one frame as documented above
    uint64_t frameCount() const;

    // --- input (view pixels; queued and handled at the start of the next frame) --------------
    void queueTouchDown(int id, Vec2 pixel);
    void queueTouchMove(int id, Vec2 pixel);
    void queueTouchUp(int id, Vec2 pixel);
    void queueTouchCancel(int id);

    // --- services ---------------------------------------------------------------------------
    TouchDispatcher& touches();
    EventBus& events();
    Scheduler& scheduler();
    void setCanvas(Canvas* canvas);                // not owned; null for no rendering
    Canvas* canvas() const;
};

}  // namespace engine
