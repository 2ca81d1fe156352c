// FrameAnimation: frame i is shown during [i * delay, (i + 1) * delay).
#include "engine/render/frame_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"

namespace engine {

// Turns an action's progress into a frame index and touches the sprite only when that index
// changes. start() remembers the frame the sprite shows, update() picks frames or puts the
// remembered one back at the end, and stop() drops that reference. A restore therefore has to
// happen before stop().
FrameAnimation* FrameAnimation::create(std::vector<std::shared_ptr<SpriteFrame>> frames,
                                       double delayPerFrame, bool restoreOriginalFrame) {
    // Nulls go before the constructor multiplies delay by count: three entries with one null at
    // 0.1 last 0.2.
    frames.erase(std::remove(frames.begin(), frames.end(), nullptr), frames.end());
    auto* animation =
        new FrameAnimation(std::move(frames), std::max(0.0, delayPerFrame), restoreOriginalFrame);
    animation->autorelease();
    return animation;
}

FrameAnimation::FrameAnimation(std::vector<std::shared_ptr<SpriteFrame>> frames, double delay,
                               bool restore)
    : TimedAction(delay * static_cast<double>(frames.size())),
      frames_(std::move(frames)),
      delay_(delay),
      restore_(restore) {}

Action* FrameAnimation::clone() const {
    return create(frames_, delay_, restore_);
}

void FrameAnimation::start(Node* target) {
    TimedAction::start(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite ? sprite->frame() : nullptr;
    // No index equals -1, so the first frame update() picks is set.
    shown_ = -1;
}

void FrameAnimation::update(double progress) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || frames_.empty()) return;
    if (progress >= 1.0 && restore_) {
        sprite->setFrame(original_);
        shown_ = -1;
        return;
    }
    const int n = static_cast<int>(frames_.size());
    // A small epsilon so a frame boundary computed from whole frames lands on its own frame.
    int index = static_cast<int>(std::floor(progress * n + 1e-9));
    // Progress 1.0 with four frames gives index 4, clamped to 3.
    index = std::clamp(index, 0, n - 1);
    if (index != shown_) {
        sprite->setFrame(frames_[index]);
        shown_ = index;
    }
}

void FrameAnimation::stop() {
    original_.reset();
    TimedAction::stop();
}

}  // namespace engine
