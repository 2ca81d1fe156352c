// Timed actions run on nodes: delays, fades, moves, scales, rotations, call-backs and their
// combinations. Time is measured on the stage clock, so a chain of 0.5 s + 0.5 s ends exactly
// on the frame where 1.0 s has passed, whatever the frame length.
//
// Actions are made by the factory functions in engine::act and handed to Node::startAction.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/geometry.h"

namespace engine {

class Node;

class Action : public Counted {
public:
    // Seconds the action lasts; 0 for instant actions, infinity for forever().
    virtual double duration() const = 0;
    // Called once when the action starts on a target.
    virtual void start(Node* target);
    // Sets the target's state for `elapsed` seconds since start (clamped to the duration).
    virtual void seek(double elapsed) = 0;
    // Called when stopped early or after finishing; the target stays where it is.
    virtual void stop() {}
    virtual Action* clone() const = 0;

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

namespace act {

Action* delay(double seconds);
Action* fadeIn(double seconds);                    // opacity to 255
Action* fadeOut(double seconds);                   // opacity to 0
Action* fadeTo(double seconds, uint8_t opacity);
Action* moveTo(double seconds, Vec2 to);
Action* moveBy(double seconds, Vec2 by);
Action* scaleTo(double seconds, float scale);
Action* scaleTo(double seconds, float sx, float sy);
Action* rotateTo(double seconds, float degrees);
Action* chain(std::vector<Action*> steps);         // one after another
Action* together(std::vector<Action*> parts);      // all at once; lasts as long as the longest
Action* repeat(Action* action, int times);
Action* forever(Action* action);
Action* call(std::function<void()> fn);
Action* removeSelf();                              // removes the target with cleanup
Action* show();
Action* hide();

}  // namespace act
}  // namespace engine
