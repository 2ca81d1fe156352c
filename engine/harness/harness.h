// Harness: the engine without a window, for tests and the headless host. It sets the stage up
// with a view size in pixels and a virtual clock, steps whole frames, plays taps and drags at
// design points through the stage's input queue, and finds and dumps nodes.
//
// Only one harness may live at a time (the stage is one). Destroying it ends the stage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "engine/core/stage.h"
#include "engine/core/text_input.h"

namespace engine {

struct CapturedImage;

struct HarnessOptions {
    Size viewPixels{750, 1334};
    Size design{750, 1334};
    int framesPerSecond = 60;
};

class Harness {
  public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Stage& stage() { return Stage::instance(); }
    VirtualClock& clock() { return *clock_; }
    const HarnessOptions& options() const { return options_; }
    int64_t frame() const { return clock_->frames(); }

    // Runs the scene (an empty one is running from the start).
    void runScene(Node* scene);
    Node* scene() const { return Stage::instance().runningScene(); }

    // --- time -------------------------------------------------------------------------------
    void advanceFrames(int64_t n);
    void advanceSeconds(double seconds);  // the nearest whole number of frames
    // Called after every frame the harness steps (the windowed host presents and polls there).
    void setAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }
    // Makes every later step return at once (the window was closed); scenarios stop too.
    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }

    // --- input at design points -------------------------------------------------------------
    // Down, `holdFrames` frames, up, one more frame.
    void tap(Vec2 design, int holdFrames = 1);
    // Down, then one move per frame for `seconds` (at least one), ending on `to`, up, one frame.
    void drag(Vec2 from, Vec2 to, double seconds);
    void typeText(const std::string& utf8);  // queued, then one frame
    void pressKey(Key key);                  // queued, then one frame
    // The mouse wheel turned over the point (positive: away from the player), then one frame.
    void turnWheel(Vec2 design, float notches);

    // --- inspection -------------------------------------------------------------------------
    Node* find(const std::string& tagPath) const;       // "3/107": tag 3 of the scene, then 107
    Node* findType(const std::string& typeName) const;  // first in draw order
    std::vector<Node*> findAllOfType(const std::string& typeName) const;
    std::string dumpTree() const;

    // Renders the current scene offscreen at the view size and writes a PNG; false on failure.
    // Defined by the rendering side (harness_screenshot.cpp).
    bool screenshot(const std::string& path);
    // The same picture kept in memory; false when no canvas could be made.
    bool capture(CapturedImage& into);

  private:
    void queueDown(Vec2 design);
    void step();

    HarnessOptions options_;
    VirtualClock* clock_ = nullptr;  // owned by the stage
    std::function<void()> afterFrame_;
    bool stopRequested_ = false;
};

}  // namespace engine
