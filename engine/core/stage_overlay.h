// StageOverlay: what a host draws over the running scene outside the node tree (its own views,
// such as an ad). The stage asks every attached overlay to advance at the start of each running
// frame, with the clock's own time, and draws them after the scene, in the order attached (the
// one holding the stage last, over the others).
//
// An overlay that holds the stage (holdsStage()) covers the game: while it does, the stage's time
// stands still (actions, timers and updates wait, as in the background, but frames are still
// drawn), the scene's touches are cancelled and new touches and keys go to the holding overlay
// alone; typed text is dropped.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/text_input.h"

namespace engine {

class Canvas;

class StageOverlay {
  public:
    virtual ~StageOverlay() = default;

    // Once a running frame, before input; `clockSeconds` goes on while the stage is held.
    virtual void advance(double clockSeconds) { (void)clockSeconds; }
    // Draws in design space over the scene.
    virtual void draw(Canvas& canvas) = 0;
    virtual bool holdsStage() const { return false; }
    // Touches while this overlay holds the stage, in design space.
    virtual void touchDown(Vec2 design) { (void)design; }
    virtual void touchUp(Vec2 design) { (void)design; }
    // Keys while this overlay holds the stage.
    virtual void keyPressed(Key key) { (void)key; }
};

}  // namespace engine
