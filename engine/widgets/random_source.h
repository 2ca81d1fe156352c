// RandomSource: a seeded pseudo-random sequence that gives the same numbers on every machine
// (a Mersenne twister with our own conversion to floats), so particle effects play identically in
// headless runs and tests. The shared source starts from a fixed seed; reseed it to vary a run.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
  public:
    explicit RandomSource(uint32_t seed = kDefaultSeed) : engine_(seed) {}
    static RandomSource& shared();

    void reseed(uint32_t seed) { engine_.seed(seed); }
    float unit();       // [0, 1)
    float symmetric();  // [-1, 1)

    static constexpr uint32_t kDefaultSeed = 20240601;

  private:
    std::mt19937 engine_;
};

}  // namespace engine
