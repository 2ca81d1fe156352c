// Time sources for the frame loop. The window build reads real time; tests and the headless
// mode use a virtual clock that advances by whole frames, so time is frames / rate exactly.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() const = 0;  // seconds since the clock started
};

class SteadyClock final : public Clock {
  public:
    SteadyClock();
    double now() const override;

  private:
    int64_t startNs_;
};

// Advances only when told; now() = frames / framesPerSecond, computed from integers.
class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(int framesPerSecond = 60) : fps_(framesPerSecond) {}
    double now() const override { return static_cast<double>(frames_) / fps_; }
    void advanceFrames(int64_t n) { frames_ += n; }
    int64_t frames() const { return frames_; }
    int framesPerSecond() const { return fps_; }

  private:
    int fps_;
    int64_t frames_ = 0;
};

}  // namespace engine
