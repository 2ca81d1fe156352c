// Timed actions run on nodes: delays, fades, moves, scales, rotations, call-backs and their
// combinations. Time is measured on the stage clock from each action's absolute start time, so a
// chain of 0.5 s + 0.5 s ends exactly on the frame where 1.0 s has passed, whatever the frame
// length, and nothing drifts from summing frame lengths.
//
// Actions are made by the factory functions in engine::act (autoreleased) and handed to
// Node::startAction, which retains them while they run.
//
// Writing a new action outside the core: derive from TimedAction and implement
// update(progress) (progress runs from 0 to 1 and reaches exactly 1 on the last frame), or derive
// from InstantAction and implement perform(); both need clone(). start() may be overridden to
// capture the target's starting values (call the base first). A call-back run by an action may
// remove the target or stop the action; the composites and the node check for that afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/geometry.h"

namespace engine {

class Node;

// Times closer than this are treated as equal, so boundaries computed by subtraction land on the
// frame they belong to.
inline constexpr double kTimeEpsilon = 1e-6;

class Action : public Counted {
  public:
    // Seconds the action lasts; 0 for instant actions, infinity for forever().
    virtual double duration() const = 0;
    // Called once when the action starts on a target; sets target().
    virtual void start(Node* target);
    // Sets the target's state for `elapsed` seconds since start (0 <= elapsed <= duration).
    virtual void seek(double elapsed) = 0;
    // Called when stopped early or after finishing; clears target(). The target stays as it is.
    virtual void stop();
    // A fresh, autoreleased copy that is not running.
    virtual Action* clone() const = 0;

    Node* target() const { return target_; }
    bool isRunning() const { return target_ != nullptr; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;

  private:
    friend class Node;
    int tag_ = -1;
    double startTime_ = 0;      // stage time the action (re)started from, while on stage
    double pausedElapsed_ = 0;  // seconds already run, while the target is off stage
};

// An action that maps its time to a progress from 0 to 1.
class TimedAction : public Action {
  public:
    explicit TimedAction(double seconds) : duration_(seconds > 0 ? seconds : 0) {}
    double duration() const override { return duration_; }
    void seek(double elapsed) override;  // calls update(elapsed / duration), 1 at the end

  protected:
    virtual void update(double progress) = 0;

  private:
    double duration_;
};

// An action that does one thing at once; perform() runs once per start.
class InstantAction : public Action {
  public:
    double duration() const override { return 0; }
    void start(Node* target) override;
    void seek(double elapsed) override;

  protected:
    virtual void perform() = 0;

  private:
    bool done_ = false;
};

namespace act {

Action* delay(double seconds);
Action* fadeIn(double seconds);   // opacity to 255
Action* fadeOut(double seconds);  // opacity to 0
Action* fadeTo(double seconds, uint8_t opacity);
Action* moveTo(double seconds, Vec2 to);
Action* moveBy(double seconds, Vec2 by);
Action* scaleTo(double seconds, float scale);
Action* scaleTo(double seconds, float sx, float sy);
Action* rotateTo(double seconds, float degrees);  // straight from the current angle
Action* chain(std::vector<Action*> steps);        // one after another; null steps are skipped
Action* together(std::vector<Action*> parts);     // all at once; lasts as long as the longest
Action* repeat(Action* action, int times);
Action* forever(Action* action);
Action* call(std::function<void()> fn);
Action* removeSelf();  // removes the target from its parent, with cleanup
Action* show();
Action* hide();

}  // namespace act
}  // namespace engine
