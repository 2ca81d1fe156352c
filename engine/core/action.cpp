// The action base classes and the action library: property tweens, instant actions and the
// composites (chain, together, repeat, forever).
//
// Composites start a step when time reaches it and finish it with a seek to its full duration
// before the next begins, so every step ends exactly on its end values and instant steps run
// exactly once, however many steps a long frame passes over. After each step they check that
// they are still running: a call-back may have stopped them or removed their target.
#include "engine/core/action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/node.h"

namespace engine {

// A non-null target_ is what isRunning() reports, so this assignment also marks the action as
// running. The pointer is plain and keeps no hold on the node.
void Action::start(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

// A zero duration goes straight to 1 and avoids a division by zero. With 2 s, an elapsed 0.5 gives
// 0.25, and anything past the end is held at 1.
void TimedAction::seek(double elapsed) {
    update(duration_ <= 0 || elapsed >= duration_ ? 1.0 : std::max(0.0, elapsed / duration_));
}

// Clearing done_ lets the same object run again, which repeated rounds rely on.
void InstantAction::start(Node* target) {
    Action::start(target);
    done_ = false;
}

void InstantAction::seek(double) {
    if (done_) return;
    // Set before perform(), so a seek arriving from inside the call-back can't run it a second
    // time.
    done_ = true;
    perform();
}

namespace {

// Hands the new object's first reference to the release pool; whoever wants to keep the action
// must retain it.
template <class T>
T* adopt(T* action) {
    action->autorelease();
    return action;
}

// At the end `to` is returned as it is, since from + (to - from) can miss it by a rounding error.
float lerp(float from, float to, double p) {
    return p >= 1 ? to : static_cast<float>(from + (to - from) * p);
}

// --- tweens -------------------------------------------------------------------------------

class Delay final : public TimedAction {
  public:
    using TimedAction::TimedAction;
    Action* clone() const override { return adopt(new Delay(duration())); }

  protected:
    void update(double) override {}
};

class FadeTo final : public TimedAction {
  public:
    FadeTo(double seconds, uint8_t to) : TimedAction(seconds), to_(to) {}
    // The opacity is read when the fade starts, not when it is made, so inside a chain it picks up
    // where the previous step left off.
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->opacity();
    }
    Action* clone() const override { return adopt(new FadeTo(duration(), to_)); }

  protected:
    void update(double p) override {
        // Rounds instead of truncating: halfway from 255 to 0 is 127.5, which becomes 128.
        target_->setOpacity(static_cast<uint8_t>(std::lround(lerp(from_, to_, p))));
    }

  private:
    uint8_t to_;
    uint8_t from_ = 0;
};

class MoveTo final : public TimedAction {
  public:
    MoveTo(double seconds, Vec2 to, bool relative)
        : TimedAction(seconds), to_(to), relative_(relative) {}
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->position();
        // A relative move fixes its end here, so each repeated round goes on from the last: from x
        // 10 by 5 ends at 15, and the next round at 20.
        end_ = relative_ ? from_ + to_ : to_;
    }
    // Passes on to_, not end_, so a relative copy applies its offset to the position it starts
    // from itself.
    Action* clone() const override { return adopt(new MoveTo(duration(), to_, relative_)); }

  protected:
    void update(double p) override {
        // Computed from the stored start, not from the current position, so a position set by
        // other code during the move is overwritten at the next seek.
        target_->setPosition(lerp(from_.x, end_.x, p), lerp(from_.y, end_.y, p));
    }

  private:
    Vec2 to_;
    bool relative_;
    Vec2 from_, end_;
};

class ScaleTo final : public TimedAction {
  public:
    ScaleTo(double seconds, float sx, float sy) : TimedAction(seconds), sx_(sx), sy_(sy) {}
    void start(Node* target) override {
        TimedAction::start(target);
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
    }
    Action* clone() const override { return adopt(new ScaleTo(duration(), sx_, sy_)); }

  protected:
    void update(double p) override {
        target_->setScale(lerp(fromX_, sx_, p), lerp(fromY_, sy_, p));
    }

  private:
    float sx_, sy_;
    float fromX_ = 1, fromY_ = 1;
};

class RotateTo final : public TimedAction {
  public:
    RotateTo(double seconds, float degrees) : TimedAction(seconds), to_(degrees) {}
    void start(Node* target) override {
        TimedAction::start(target);
        from_ = target->rotation();
    }
    Action* clone() const override { return adopt(new RotateTo(duration(), to_)); }

  protected:
    // Angles are not wrapped: from 350 to 10 the node turns back through 180 rather than forward
    // by 20 degrees.
    void update(double p) override { target_->setRotation(lerp(from_, to_, p)); }

  private:
    float to_;
    float from_ = 0;
};

// --- instant actions ----------------------------------------------------------------------

class Call final : public InstantAction {
  public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    // Copies the function object: values captured by copy are duplicated, captured pointers and
    // references still lead to the same objects.
    Action* clone() const override { return adopt(new Call(fn_)); }

  protected:
    void perform() override {
        // Calling an empty std::function would throw, so an empty one does nothing.
        if (fn_) fn_();
    }

  private:
    std::function<void()> fn_;
};

class RemoveSelf final : public InstantAction {
  public:
    Action* clone() const override { return adopt(new RemoveSelf()); }

  protected:
    // Removal can stop this very action and clear target_, so nothing may use the target after
    // this call.
    void perform() override { target_->removeFromParent(true); }
};

class SetVisible final : public InstantAction {
  public:
    explicit SetVisible(bool visible) : visible_(visible) {}
    Action* clone() const override { return adopt(new SetVisible(visible_)); }

  protected:
    void perform() override { target_->setVisible(visible_); }

  private:
    bool visible_;
};

// --- composites ---------------------------------------------------------------------------

// Runs `step` from local time `local`; finishes it when its time is up. Returns true when the
// step is over (and `owner` still runs), false when the step goes on or `owner` was stopped.
bool advanceStep(Action& owner, Action& step, double local) {
    if (!step.isRunning()) step.start(owner.target());
    const double duration = step.duration();
    // The margin absorbs subtraction errors: a 0.5 s step whose local time comes out as
    // 0.4999999999 still ends on this frame.
    if (local >= duration - kTimeEpsilon) {
        step.seek(duration);
        // Checked before the step is touched again, because the seek may have run a call-back that
        // stopped the owner and, with it, the step. The owner object itself must still be alive
        // here.
        if (!owner.isRunning()) return false;
        // Stopping clears the step's target, so the next round of a repeat starts it afresh and
        // captures new starting values.
        if (step.isRunning()) step.stop();
        return true;
    }
    // The margin can end the previous step slightly early, which makes this step's first local
    // time a tiny negative number.
    step.seek(std::max(0.0, local));
    return false;
}

class Chain final : public Action {
  public:
    // Offsets are running sums of the durations: steps of 0.5, 0.25 and 1 s get 0, 0.5 and 0.75,
    // with a total of 1.75.
    explicit Chain(std::vector<Retained<Action>> steps) : steps_(std::move(steps)) {
        for (const auto& step : steps_) {
            offsets_.push_back(total_);
            total_ += step->duration();
        }
    }
    double duration() const override { return total_; }
    void start(Node* target) override {
        Action::start(target);
        current_ = 0;
    }
    // One call may pass several steps. With 0.5 s, a call and 0.5 s, an elapsed 0.7 finishes the
    // first, runs the call and starts the third at 0.2. An endless step never finishes, so steps
    // behind it are not reached.
    void seek(double elapsed) override {
        while (current_ < steps_.size()) {
            Action& step = *steps_[current_];
            if (!advanceStep(*this, step, elapsed - offsets_[current_])) return;
            ++current_;
        }
    }
    void stop() override {
        // Only the current step can be running, as advanceStep stops those it finishes. After the
        // last one current_ equals the size, hence the bounds check.
        if (current_ < steps_.size() && steps_[current_]->isRunning()) steps_[current_]->stop();
        Action::stop();
    }
    Action* clone() const override {
        std::vector<Retained<Action>> copies;
        for (const auto& step : steps_) copies.emplace_back(step->clone());
        return adopt(new Chain(std::move(copies)));
    }

  private:
    std::vector<Retained<Action>> steps_;
    std::vector<double> offsets_;
    double total_ = 0;
    size_t current_ = 0;
};

class Together final : public Action {
  public:
    explicit Together(std::vector<Retained<Action>> parts) : parts_(std::move(parts)) {
        for (const auto& part : parts_) longest_ = std::max(longest_, part->duration());
    }
    double duration() const override { return longest_; }
    void start(Node* target) override {
        Action::start(target);
        // Old flags must go, or a repeated group would skip the parts that finished in its
        // previous round.
        finished_.assign(parts_.size(), false);
    }
    void seek(double elapsed) override {
        for (size_t i = 0; i < parts_.size(); ++i) {
            // A finished part is no longer running, so advanceStep would start it again and an
            // instant part would run on each seek.
            if (finished_[i]) continue;
            if (advanceStep(*this, *parts_[i], elapsed)) {
                finished_[i] = true;
            } else if (!isRunning()) {
                // advanceStep returns false both for a part that goes on and for a stopped group.
                // In the second case target() is null, and starting further parts would hand them
                // a null node.
                return;
            }
        }
    }
    void stop() override {
        // Parts still under way are cut off where they are, without a seek to their end values.
        for (size_t i = 0; i < parts_.size(); ++i)
            if (!finished_[i] && parts_[i]->isRunning()) parts_[i]->stop();
        Action::stop();
    }
    Action* clone() const override {
        std::vector<Retained<Action>> copies;
        for (const auto& part : parts_) copies.emplace_back(part->clone());
        return adopt(new Together(std::move(copies)));
    }

  private:
    std::vector<Retained<Action>> parts_;
    std::vector<bool> finished_;
    double longest_ = 0;
};

// Repeats an action `times` times (or without end when `times` is negative). An inner action
// without duration runs all its repetitions at once, or once per frame when repeated forever.
class Repeat final : public Action {
  public:
    Repeat(Action* inner, int64_t times) : inner_(inner), times_(times) {}
    double duration() const override {
        // Without this case the -1 would enter the product and give a negative length, which would
        // upset the offsets of a surrounding chain.
        if (times_ < 0) return std::numeric_limits<double>::infinity();
        return inner_->duration() * static_cast<double>(times_);
    }
    void start(Node* target) override {
        Action::start(target);
        done_ = 0;
    }
    void seek(double elapsed) override {
        const double each = inner_->duration();
        // A round without length is over at once, so with endless repetition the loop below would
        // never leave this frame.
        if (each <= kTimeEpsilon) {
            runInstantRounds();
            return;
        }
        while (times_ < 0 || done_ < times_) {
            // Each round's start is a product, not a sum, so no error builds up. With rounds of
            // 0.5 s, an elapsed 1.3 finishes rounds 0 and 1 and seeks round 2 to 0.3.
            if (!advanceStep(*this, *inner_, elapsed - static_cast<double>(done_) * each)) return;
            ++done_;
        }
    }
    void stop() override {
        if (inner_->isRunning()) inner_->stop();
        Action::stop();
    }
    Action* clone() const override { return adopt(new Repeat(inner_->clone(), times_)); }

  private:
    void runInstantRounds() {
        // Fixed before the loop because done_ grows inside it. Three repetitions all run on the
        // first seek, and a later seek finds 0 left.
        const int64_t rounds = times_ < 0 ? 1 : times_ - done_;
        for (int64_t i = 0; i < rounds; ++i) {
            // Local time 0 already counts as finished for so short an action, so false here means
            // the repeat was stopped.
            if (!advanceStep(*this, *inner_, 0)) return;
            ++done_;
        }
    }

    Retained<Action> inner_;
    int64_t times_;
    int64_t done_ = 0;
};

// The steps of a composite, each one its own object: an action that already runs, or that is
// listed twice, is cloned so that no two steps share their running state.
std::vector<Retained<Action>> keepAll(const std::vector<Action*>& actions) {
    std::vector<Retained<Action>> kept;
    for (Action* action : actions) {
        if (!action) continue;
        const bool listed =
            std::any_of(kept.begin(), kept.end(),
                        [action](const Retained<Action>& k) { return k.get() == action; });
        // The first mention keeps the original object and later ones become copies. Order is kept,
        // since a chain plays its steps in this order.
        kept.emplace_back(action->isRunning() || listed ? action->clone() : action);
    }
    return kept;
}

// A running action belongs to its current target; starting the same object elsewhere would
// overwrite that target and its progress.
Action* reusable(Action* action) {
    return action->isRunning() ? action->clone() : action;
}

}  // namespace

namespace act {

Action* delay(double seconds) {
    return adopt(new Delay(seconds));
}
// Starts from the node's current opacity, not from 0, so a node already at 255 shows no change.
Action* fadeIn(double seconds) {
    return fadeTo(seconds, 255);
}
Action* fadeOut(double seconds) {
    return fadeTo(seconds, 0);
}
Action* fadeTo(double seconds, uint8_t opacity) {
    return adopt(new FadeTo(seconds, opacity));
}
Action* moveTo(double seconds, Vec2 to) {
    return adopt(new MoveTo(seconds, to, false));
}
Action* moveBy(double seconds, Vec2 by) {
    return adopt(new MoveTo(seconds, by, true));
}
Action* scaleTo(double seconds, float scale) {
    return scaleTo(seconds, scale, scale);
}
Action* scaleTo(double seconds, float sx, float sy) {
    return adopt(new ScaleTo(seconds, sx, sy));
}
Action* rotateTo(double seconds, float degrees) {
    return adopt(new RotateTo(seconds, degrees));
}
Action* chain(std::vector<Action*> steps) {
    return adopt(new Chain(keepAll(steps)));
}
Action* together(std::vector<Action*> parts) {
    return adopt(new Together(keepAll(parts)));
}

Action* repeat(Action* action, int times) {
    // A null result can be passed on to chain or together, which skip it.
    if (!action) return nullptr;
    // Negative counts become 0, because Repeat reads a negative number as endless.
    return adopt(new Repeat(reusable(action), std::max(0, times)));
}

Action* forever(Action* action) {
    if (!action) return nullptr;
    return adopt(new Repeat(reusable(action), -1));
}

Action* call(std::function<void()> fn) {
    return adopt(new Call(std::move(fn)));
}
Action* removeSelf() {
    return adopt(new RemoveSelf());
}
Action* show() {
    return adopt(new SetVisible(true));
}
Action* hide() {
    return adopt(new SetVisible(false));
}

}  // namespace act
}  // namespace engine
