// Stage: view geometry, the running scene, stage time and the frame loop.
#include "engine/core/stage.h"

#include <cmath>

#include <algorithm>

#include "engine/core/canvas.h"
#include "engine/core/node.h"
#include "engine/core/stage_overlay.h"

namespace engine {

// Drives one running scene through frames against a stage time that can stand still. Public calls
// mostly record state: input and tasks wait in queues, while the loop flag and the hold are merged
// by updateFreeze() into the frozen state that now() reads. frame() then uses it all in a fixed
// order, settling the hold and the freeze before it reads the time, so input, scheduler and
// drawing agree on whether the game is covered. The view functions map pixels, with y down, to
// design units, with y up.
Stage& Stage::instance() {
    // Never destroyed: nodes released at exit still reach the stage from their destructors.
    static Stage* stage = new Stage();
    return *stage;
}

Stage::Stage() : clock_(std::make_unique<SteadyClock>()) {}

// --- view ---------------------------------------------------------------------------------

void Stage::setViewSize(Size pixels) {
    // A size with a zero or negative side is ignored and the previous one stays, because the
    // conversions below divide by both sides.
    if (pixels.width > 0 && pixels.height > 0) viewSize_ = pixels;
}

void Stage::setDesignResolution(Size design) {
    if (design.width > 0 && design.height > 0) designSize_ = design;
}

void Stage::setSafeArea(Rect pixels) {
    safeAreaPixels_ = pixels;
}

Rect Stage::safeAreaRect() const {
    const Rect& r = safeAreaPixels_;
    if (r.size.width <= 0 || r.size.height <= 0) return visibleRect();
    const float sx = designSize_.width / viewSize_.width;
    const float sy = designSize_.height / viewSize_.height;
    // The flip makes the bottom edge in pixels the design origin. With a view 1334 high, a design
    // 667 high and a safe area from y 88 to 1300, the origin is (1334 - 1300) * 0.5 = 17 and the
    // height 1212 * 0.5 = 606.
    return {r.origin.x * sx, (viewSize_.height - r.maxY()) * sy, r.size.width * sx,
            r.size.height * sy};
}

Vec2 Stage::viewToDesign(Vec2 pixel) const {
    // With a 1500x2668 view and a 750x1334 design, pixel (300, 668) becomes (150, 1000);
    // designToView() turns that back into (300, 668).
    return {pixel.x * designSize_.width / viewSize_.width,
            (viewSize_.height - pixel.y) * designSize_.height / viewSize_.height};
}

Vec2 Stage::designToView(Vec2 design) const {
    return {design.x * viewSize_.width / designSize_.width,
            viewSize_.height - design.y * viewSize_.height / designSize_.height};
}

// --- scene --------------------------------------------------------------------------------

void Stage::runScene(Node* scene) {
    if (scene && scene == scene_.get()) return;
    // Keeps the old scene alive through its exit and cleanup, since scene_ already refers to the
    // new one by then.
    Retained<Node> old = scene_;
    scene_ = scene;
    if (old) {
        if (old->onStage_) old->exitStage();
        old->cleanupTree();
    }
    touches_.cancelAll();
    // Exit or cleanup code may itself have called runScene(); the scene it chose has then been
    // entered already, and this outer call must not enter another.
    if (!scene || scene_.get() != scene) return;
    scene->setContentSize(designSize_);
    scene->enterStage();
    if (scene->onStage_) scene->finishEntry();
}

void Stage::end() {
    // Goes first, so that whatever the scene's exit code queues or registers is swept away by the
    // clearing below.
    runScene(nullptr);
    touches_.cancelAll();
    touches_.detachEverything();
    events_.clear();
    queue_.clear();
    {
        std::lock_guard<std::mutex> lock(tasksLock_);
        tasks_.clear();
    }
    focus_ = nullptr;
    idleWork_.clear();
    ReleasePool::current().drain();
}

// --- time and frames ----------------------------------------------------------------------

void Stage::setClock(std::unique_ptr<Clock> clock) {
    if (!clock) return;
    clock_ = std::move(clock);
    stoppedTotal_ = 0;
    frozenAt_ = clock_->now();
    // Needs the resets above: now() has to be on the new clock already, or the next dt would
    // include the jump between the two clocks.
    lastFrameTime_ = now();
    frameCount_ = 0;
}

double Stage::now() const {
    const double clockNow = frozen_ ? frozenAt_ : clock_->now();
    return clockNow - stoppedTotal_;
}

void Stage::updateFreeze() {
    const bool frozen = !loopRunning_ || held_;
    // Stopping and holding can overlap, and only the first cause sets frozenAt_. Held at 10,
    // stopped at 12, restarted at 15 and released at 18 adds 8 seconds once.
    if (frozen == frozen_) return;
    if (frozen) {
        frozenAt_ = clock_->now();
    } else {
        stoppedTotal_ += clock_->now() - frozenAt_;
    }
    frozen_ = frozen;
}

void Stage::setFrameInterval(double seconds) {
    if (seconds > 0) frameInterval_ = seconds;
}

void Stage::stopLoop() {
    loopRunning_ = false;
    updateFreeze();
}

void Stage::startLoop() {
    loopRunning_ = true;
    updateFreeze();
}

void Stage::frame() {
    if (!loopRunning_) return;
    ++frameCount_;
    auto mark = std::chrono::steady_clock::now();
    runQueuedTasks();
    const double clockNow = clock_->now();
    // Iterates over a copy, so advance() may attach or detach overlays without invalidating the
    // loop.
    for (StageOverlay* overlay : std::vector<StageOverlay*>(overlays_)) overlay->advance(clockNow);
    // Asked after advance(), so an overlay that begins or ends its hold there does so for this
    // very frame.
    StageOverlay* holder = holdingOverlay();
    if ((holder != nullptr) != held_) {
        held_ = holder != nullptr;
        if (held_) touches_.cancelAll();  // the game's fingers are gone under the cover
        updateFreeze();
    }
    const double t = now();
    // Both times are stage time, so a stop or hold adds nothing to dt; a clock that steps back
    // gives 0 rather than a negative step.
    const float dt = static_cast<float>(std::max(0.0, t - lastFrameTime_));
    lastFrameTime_ = t;

    handleInput(holder);                    // 1 and 2: input, then touch and key dispatch
    steps_.input = lap(mark);
    // Standing time alone would not be enough: updates and timers with a zero interval run on
    // every tick, whatever the time.
    if (!held_) scheduler_.tick(t, dt);     // 3: actions, timers, updates
    steps_.schedule = lap(mark);
    ReleasePool::current().drain();         // 4: the frame's autoreleased objects
    steps_.drain = lap(mark);
    render();                               // 5: the scene and the overlays on the canvas
    // 6: preparation in the time left; a present that waits for the display is not work.
    mark = std::chrono::steady_clock::now();
    idleWork_.runFor(steps_.input + steps_.schedule + steps_.drain + steps_.draw);
    steps_.idle = lap(mark);
}

void Stage::render() {
    // Cleared before the early return, so that without a canvas the idle work is not charged for
    // an earlier frame's drawing.
    steps_.draw = steps_.present = 0;
    if (!canvas_) return;
    auto mark = std::chrono::steady_clock::now();
    canvas_->beginFrame(clearColor_);
    if (scene_) {
        // Held so that drawing code which replaces the scene cannot free it in the middle of the
        // visit.
        Retained<Node> scene = scene_;
        scene->visit(*canvas_, DrawContext{});
    }
    drawOverlays(*canvas_);
    steps_.draw = lap(mark);
    canvas_->endFrame();
    steps_.present = lap(mark);
}

double Stage::lap(std::chrono::steady_clock::time_point& mark) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
    // The same reading ends this step and starts the next, leaving no gap between consecutive
    // laps.
    mark = now;
    return ms;
}

// --- other threads and overlays -------------------------------------------------------------

void Stage::runOnGameThread(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(tasksLock_);
    tasks_.push_back(std::move(task));
}

void Stage::runQueuedTasks() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(tasksLock_);
        // Tasks run after the lock is released, because one that calls runOnGameThread() would
        // otherwise lock the same non-recursive mutex again.
        batch.swap(tasks_);
    }
    for (auto& task : batch) task();  // tasks queued by these wait for the next frame
}

void Stage::addOverlay(StageOverlay* overlay) {
    if (overlay == nullptr) return;
    if (std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void Stage::removeOverlay(StageOverlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

void Stage::drawOverlays(Canvas& canvas) const {
    // The one holding the stage covers the others (a message box over a banner).
    StageOverlay* holder = holdingOverlay();
    for (StageOverlay* overlay : overlays_) {
        if (overlay != holder) overlay->draw(canvas);
    }
    if (holder != nullptr) holder->draw(canvas);
}

StageOverlay* Stage::holdingOverlay() const {
    // If several overlays hold at once, the one attached first wins; the others are drawn beneath
    // it and get no input.
    for (StageOverlay* overlay : overlays_) {
        if (overlay->holdsStage()) return overlay;
    }
    return nullptr;
}

// --- input --------------------------------------------------------------------------------

void Stage::queueTouchDown(int id, Vec2 pixel) {
    queue_.push_back({Input::Kind::Down, id, pixel, {}, {}});
}
void Stage::queueTouchMove(int id, Vec2 pixel) {
    queue_.push_back({Input::Kind::Move, id, pixel, {}, {}});
}
void Stage::queueTouchUp(int id, Vec2 pixel) {
    queue_.push_back({Input::Kind::Up, id, pixel, {}, {}});
}
void Stage::queueTouchCancel(int id) {
    queue_.push_back({Input::Kind::Cancel, id, {}, {}, {}});
}
void Stage::queueText(const std::string& utf8) {
    queue_.push_back({Input::Kind::Text, 0, {}, utf8, {}});
}
void Stage::queueKey(Key key) {
    queue_.push_back({Input::Kind::KeyPress, 0, {}, {}, key});
}

void Stage::queueWheel(Vec2 pixel, float notches) {
    Input in{Input::Kind::Wheel, 0, pixel, {}, {}};
    in.notches = notches;
    queue_.push_back(in);
}

void Stage::setTextFocus(TextInputSink* sink) {
    focus_ = sink;
}

void Stage::dropTextFocus(TextInputSink* sink) {
    // A sink that gives up late must not take the focus from the one that has it now.
    if (focus_ == sink) focus_ = nullptr;
}

void Stage::handleInput(StageOverlay* holder) {
    // Handlers may queue more input; that waits for the next frame.
    std::vector<Input> batch;
    batch.swap(queue_);
    for (const Input& in : batch) {
        if (holder != nullptr) {  // the covering overlay takes fingers and keys; typing is dropped
            // The finger id is not passed on, and moves, cancels and wheel turns match none of
            // these tests, so they are dropped as well.
            if (in.kind == Input::Kind::Down) holder->touchDown(viewToDesign(in.pixel));
            if (in.kind == Input::Kind::Up) holder->touchUp(viewToDesign(in.pixel));
            if (in.kind == Input::Kind::KeyPress) holder->keyPressed(in.key);
            continue;
        }
        switch (in.kind) {
            case Input::Kind::Down:
                touches_.touchDown(in.id, viewToDesign(in.pixel));
                break;
            case Input::Kind::Move:
                touches_.touchMove(in.id, viewToDesign(in.pixel));
                break;
            case Input::Kind::Up:
                touches_.touchUp(in.id, viewToDesign(in.pixel));
                break;
            case Input::Kind::Cancel:
                touches_.touchCancel(in.id);
                break;
            case Input::Kind::Text:
                // Checked for each event, since an earlier one in the batch may have moved or
                // cleared the focus.
                if (focus_) focus_->insertText(in.text);
                break;
            case Input::Kind::KeyPress:
                if (focus_) focus_->keyPressed(in.key);
                break;
            case Input::Kind::Wheel:
                // The touch handlers are asked first even when no listener is set; the listener
                // gets the turn only if they return false.
                if (!touches_.wheelTurned(viewToDesign(in.pixel), in.notches) && unusedWheel_)
                    unusedWheel_(viewToDesign(in.pixel), in.notches);
                break;
        }
    }
}

}  // namespace engine
