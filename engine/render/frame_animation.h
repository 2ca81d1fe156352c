// FrameAnimation: an action that shows a list of sprite frames on a Sprite one after another,
// each for the same delay. At the end the sprite keeps the last frame, or gets back the frame it
// had when the animation started. Run it on anything but a Sprite and it does nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/action.h"

namespace engine {

class SpriteFrame;

class FrameAnimation final : public TimedAction {
  public:
    static FrameAnimation* create(std::vector<std::shared_ptr<SpriteFrame>> frames,
                                  double delayPerFrame, bool restoreOriginalFrame);

    void start(Node* target) override;
    void stop() override;
    Action* clone() const override;
    size_t frameCount() const { return frames_.size(); }

  protected:
    void update(double progress) override;

  private:
    FrameAnimation(std::vector<std::shared_ptr<SpriteFrame>> frames, double delay, bool restore);

    std::vector<std::shared_ptr<SpriteFrame>> frames_;
    double delay_;
    bool restore_;
    std::shared_ptr<SpriteFrame> original_;
    int shown_ = -1;
};

}  // namespace engine
