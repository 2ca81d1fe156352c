// Stage: the one running scene, the view and its design resolution, the frame loop.
//
// One frame (Stage::frame):
//   1. input     — queued raw input (touches and wheel turns in view pixels, typed text, keys)
//                  is taken in order; points are converted to design space,
//   2. touches   — and dispatched to the touch handlers; text and keys go to the focused sink,
//   3. scheduler — actions, timers and updates advance to the stage time,
//   4. drain     — the release pool drops the references handed to it during the frame,
//   5. render    — the scene is drawn on the canvas, if one is attached,
//   6. idle work — pieces of preparation, while the frame has time left (idle_work.h).
//
// Stage time is the clock's time minus the time spent with the loop stopped or held: while the
// loop is stopped (the program in the background) frame() does nothing and actions do not
// advance; while an overlay holds the stage (stage_overlay.h) frames are drawn but stage time
// stands still.
//
// Work handed over from other threads (a platform's call-backs) is queued by runOnGameThread()
// and run, in order, at the start of the next running frame.
//
// Design resolution with the exact-fit policy: the design rectangle is stretched over the whole
// view, each axis scaled on its own, so the visible rectangle is the design rectangle.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/counted.h"
#include "engine/core/event_bus.h"
#include "engine/core/geometry.h"
#include "engine/core/idle_work.h"
#include "engine/core/scheduler.h"
#include "engine/core/text_input.h"
#include "engine/core/touch.h"

namespace engine {

class Node;
class Canvas;
class StageOverlay;

class Stage {
  public:
    static Stage& instance();

    // --- view -------------------------------------------------------------------------------
    void setViewSize(Size pixels);  // window or offscreen size in pixels (default 750x1334)
    Size viewSize() const { return viewSize_; }
    void setDesignResolution(Size design);  // exact fit (default 750x1334)
    Size designSize() const { return designSize_; }
    Rect visibleRect() const { return {{0, 0}, designSize_}; }
    void setSafeArea(Rect pixels);        // view pixels, y down; an empty rect means the whole view
    Rect safeAreaRect() const;            // in design units
    Vec2 viewToDesign(Vec2 pixel) const;  // pixel y grows downwards
    Vec2 designToView(Vec2 design) const;

    // --- scene ------------------------------------------------------------------------------
    // Replaces the running scene at once: the old one leaves with cleanup, the new one (given
    // the design size) enters. Null just removes the running scene.
    void runScene(Node* scene);
    Node* runningScene() const { return scene_.get(); }
    // Removes the scene and drops everything: touches, handlers, listeners, queued input and
    // tasks, idle work, the text focus and the release pool. The view settings, the clock, the canvas and
    // the overlays stay.
    void end();

    // --- frame loop -------------------------------------------------------------------------
    void setClock(std::unique_ptr<Clock> clock);  // default SteadyClock; restarts time and count
    Clock& clock() { return *clock_; }
    double now() const;                     // stage time in seconds
    void setFrameInterval(double seconds);  // default 1/60; the host paces frames with it
    double frameInterval() const { return frameInterval_; }
    void stopLoop();   // background: frame() does nothing
    void startLoop();  // foreground: the stopped time is skipped
    bool isLoopRunning() const { return loopRunning_; }
    void frame();  // one frame as documented above
    uint64_t frameCount() const { return frameCount_; }
    // True while an overlay holds the stage (its time stands still).
    bool isHeld() const { return held_; }
    // The wall time the last frame spent in each of its steps, in milliseconds, for the
    // profiling tools that look for long frames and what made them long.
    struct FrameStepTimes {
        double input = 0;     // queued tasks, overlays, input and touch dispatch
        double schedule = 0;  // actions, timers and updates
        double drain = 0;     // the release pool
        double draw = 0;      // the scene and the overlays drawn on the canvas
        double present = 0;   // the canvas's end of frame (presenting a window)
        double idle = 0;      // idle work (idle_work.h)
    };
    const FrameStepTimes& lastFrameSteps() const { return steps_; }

    // --- other threads ------------------------------------------------------------------------
    // Safe from any thread: `task` runs on the game thread at the start of the next running
    // frame, after the tasks queued before it.
    void runOnGameThread(std::function<void()> task);

    // --- overlays (not owned; detach before they go) -------------------------------------------
    void addOverlay(StageOverlay* overlay);
    void removeOverlay(StageOverlay* overlay);
    // Draws the overlays over what the canvas holds (the stage's render and screenshots).
    void drawOverlays(Canvas& canvas) const;

    // --- input (queued and handled at the start of the next frame) ---------------------------
    void queueTouchDown(int id, Vec2 pixel);
    void queueTouchMove(int id, Vec2 pixel);
    void queueTouchUp(int id, Vec2 pixel);
    void queueTouchCancel(int id);
    void queueText(const std::string& utf8);
    void queueKey(Key key);
    // A turn of the mouse wheel over a view pixel, in notches (positive: away from the player).
    void queueWheel(Vec2 pixel, float notches);
    // Called with a wheel turn (design point, notches) that no handler used, so the host can
    // give the wheel a meaning of its own where nothing scrolls.
    void setUnusedWheelListener(std::function<void(Vec2 at, float notches)> listener) {
        unusedWheel_ = std::move(listener);
    }
    void setTextFocus(TextInputSink* sink);  // null: typed input is dropped
    TextInputSink* textFocus() const { return focus_; }
    void dropTextFocus(TextInputSink* sink);  // clears the focus if `sink` has it

    // --- services ---------------------------------------------------------------------------
    TouchDispatcher& touches() { return touches_; }
    EventBus& events() { return events_; }
    Scheduler& scheduler() { return scheduler_; }
    // Preparation run at the end of frames, in the time they leave over.
    IdleWork& idleWork() { return idleWork_; }
    void setCanvas(Canvas* canvas) { canvas_ = canvas; }  // not owned; null for no rendering
    Canvas* canvas() const { return canvas_; }
    void setClearColor(Color4 c) { clearColor_ = c; }
    Color4 clearColor() const { return clearColor_; }

  private:
    Stage();
    struct Input {
        enum class Kind { Down, Move, Up, Cancel, Text, KeyPress, Wheel } kind;
        int id = 0;
        Vec2 pixel;
        std::string text;
        Key key = Key::Enter;
        float notches = 0;
    };
    void handleInput(StageOverlay* holder);
    void render();
    void runQueuedTasks();
    // Milliseconds since `mark`, which moves to now.
    static double lap(std::chrono::steady_clock::time_point& mark);
    StageOverlay* holdingOverlay() const;
    void updateFreeze();  // starts or ends the stood-still time as the loop and the hold say

    Size viewSize_{750, 1334};
    Size designSize_{750, 1334};
    Rect safeAreaPixels_;
    Retained<Node> scene_;
    std::unique_ptr<Clock> clock_;
    double frameInterval_ = 1.0 / 60;
    bool loopRunning_ = true;
    bool held_ = false;
    bool frozen_ = false;      // stopped or held: stage time stands still
    double frozenAt_ = 0;      // clock time when it started standing still
    double stoppedTotal_ = 0;  // clock seconds spent standing still
    double lastFrameTime_ = 0;
    uint64_t frameCount_ = 0;
    FrameStepTimes steps_;
    std::vector<Input> queue_;
    TextInputSink* focus_ = nullptr;
    std::function<void(Vec2, float)> unusedWheel_;
    TouchDispatcher touches_;
    EventBus events_;
    Scheduler scheduler_;
    IdleWork idleWork_;
    Canvas* canvas_ = nullptr;
    Color4 clearColor_{0, 0, 0, 255};
    std::vector<StageOverlay*> overlays_;
    std::mutex tasksLock_;
    std::vector<std::function<void()>> tasks_;  // guarded by tasksLock_
};

}  // namespace engine
