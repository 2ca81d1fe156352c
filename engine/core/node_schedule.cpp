// Node: running actions and timers, pausing them off stage and advancing them each frame.
//
// Every action and timer keeps the stage time it started from; each frame computes its elapsed
// time from that start, so nothing accumulates rounding from frame lengths. Leaving the stage
// without cleanup records the elapsed time; entering again moves the start so that they resume
// where they stopped.
#include <algorithm>
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine/core/stage.h"

namespace engine {

struct Node::Timer {
    std::string key;
    double interval = 0;
    bool once = false;
    bool cancelled = false;
    double startTime = 0;      // while on stage
    double pausedElapsed = 0;  // while off stage
    double lastElapsed = 0;    // elapsed time at the previous call
    int64_t calls = 0;
    TimerFn fn;
};

// --- actions ------------------------------------------------------------------------------

// An entry of actions_ counts while its action runs on this node. Stopped entries wait for the
// end of a tick to be dropped; an action stopped there and started again (here or elsewhere)
// must not be advanced twice.
static bool runsOn(const Action& action, const Node* node) {
    return action.target() == node;
}

Action* Node::startAction(Action* action) {
    if (!action) return nullptr;
    if (action->isRunning()) action = action->clone();
    Retained<Action> hold(action);
    action->start(this);
    const double now = Stage::instance().now();
    action->startTime_ = now;
    action->pausedElapsed_ = 0;
    const bool listed =
        std::any_of(actions_.begin(), actions_.end(),
                    [action](const Retained<Action>& a) { return a.get() == action; });
    if (!listed) actions_.push_back(hold);
    refreshScheduling();
    return action;
}

void Node::stopAction(Action* action) {
    if (!action || !runsOn(*action, this)) return;
    Retained<Action> hold(action);
    action->stop();
    if (!tickingActions_) {
        dropFinishedActions();
        refreshScheduling();
    }
}

void Node::stopActionByTag(int tag) {
    if (Action* action = findAction(tag)) stopAction(action);
}

void Node::stopActions() {
    const std::vector<Retained<Action>> running = actions_;
    for (const auto& action : running)
        if (runsOn(*action, this)) action->stop();
    if (!tickingActions_) {
        actions_.clear();
        refreshScheduling();
    }
}

Action* Node::findAction(int tag) const {
    for (const auto& action : actions_)
        if (runsOn(*action, this) && action->tag() == tag) return action.get();
    return nullptr;
}

int Node::actionCount() const {
    return static_cast<int>(
        std::count_if(actions_.begin(), actions_.end(),
                      [this](const Retained<Action>& a) { return runsOn(*a, this); }));
}

void Node::tickActions(double now) {
    tickingActions_ = true;
    const size_t count = actions_.size();
    for (size_t i = 0; i < count && onStage_; ++i) {
        Action* action = actions_[i].get();
        if (!runsOn(*action, this)) continue;
        Retained<Action> hold(action);
        const double elapsed = now - action->startTime_;
        const double duration = action->duration();
        if (elapsed >= duration - kTimeEpsilon) {
            action->seek(duration);
            if (runsOn(*action, this)) action->stop();
        } else {
            action->seek(std::max(0.0, elapsed));
        }
    }
    tickingActions_ = false;
    dropFinishedActions();
}

void Node::dropFinishedActions() {
    std::erase_if(actions_, [this](const Retained<Action>& a) { return !runsOn(*a, this); });
}

// --- timers -------------------------------------------------------------------------------

void Node::scheduleTimer(const std::string& key, double interval, bool once, TimerFn fn) {
    cancelTimer(key);
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    // Whole microseconds: an interval given as a float (0.1f) then adds up without drifting.
    timer->interval = std::max(0.0, std::round(interval * 1e6) / 1e6);
    timer->once = once;
    timer->fn = std::move(fn);
    timer->startTime = Stage::instance().now();  // off stage, entering sets it again
    timers_.push_back(std::move(timer));
    refreshScheduling();
}

void Node::every(const std::string& key, double interval, TimerFn fn) {
    scheduleTimer(key, interval, false, std::move(fn));
}

void Node::after(const std::string& key, double delay, TimerFn fn) {
    scheduleTimer(key, delay, true, std::move(fn));
}

void Node::cancelTimer(const std::string& key) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&key](const std::shared_ptr<Timer>& t) { return t->key == key; });
    if (it == timers_.end()) return;
    (*it)->cancelled = true;
    timers_.erase(it);
    refreshScheduling();
}

void Node::cancelTimers() {
    for (auto& timer : timers_) timer->cancelled = true;
    timers_.clear();
    refreshScheduling();
}

bool Node::hasTimer(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&key](const std::shared_ptr<Timer>& t) { return t->key == key; });
}

void Node::tickTimers(double now) {
    if (timers_.empty()) return;
    // Call-backs may schedule or cancel timers; work on a snapshot and skip the cancelled.
    const std::vector<std::shared_ptr<Timer>> snapshot = timers_;
    for (const auto& timer : snapshot) {
        if (timer->cancelled || !onStage_) continue;
        const double elapsed = now - timer->startTime;
        if (timer->interval > 0) {
            const double due = static_cast<double>(timer->calls + 1) * timer->interval;
            if (elapsed < due - kTimeEpsilon) continue;
            // One call per frame; intervals missed in a long frame are skipped, not bunched.
            timer->calls =
                static_cast<int64_t>(std::floor(elapsed / timer->interval + kTimeEpsilon));
        } else {
            ++timer->calls;
        }
        const float dt = static_cast<float>(elapsed - timer->lastElapsed);
        timer->lastElapsed = elapsed;
        if (timer->once) {
            timer->cancelled = true;
            std::erase(timers_, timer);
        }
        TimerFn fn = timer->fn;  // the call-back may replace the timer under the same key
        fn(dt);
    }
    refreshScheduling();
}

// --- scheduling ---------------------------------------------------------------------------

void Node::setUpdating(bool on) {
    updating_ = on;
    refreshScheduling();
}

void Node::pauseSchedule(double now) {
    for (auto& action : actions_) action->pausedElapsed_ = now - action->startTime_;
    for (auto& timer : timers_) timer->pausedElapsed = now - timer->startTime;
    refreshScheduling();
}

void Node::resumeSchedule(double now) {
    for (auto& action : actions_) action->startTime_ = now - action->pausedElapsed_;
    for (auto& timer : timers_) timer->startTime = now - timer->pausedElapsed;
    refreshScheduling();
}

void Node::refreshScheduling() {
    const bool wanted = onStage_ && (updating_ || !actions_.empty() || !timers_.empty());
    if (wanted == (schedulerSlot_ >= 0)) return;
    Scheduler& scheduler = Stage::instance().scheduler();
    if (wanted) {
        scheduler.add(this);
    } else {
        scheduler.remove(this);
    }
}

void Node::tick(double now, float dt) {
    tickActions(now);
    if (onStage_) tickTimers(now);
    if (onStage_ && updating_) update(dt);
    refreshScheduling();
}

}  // namespace engine
