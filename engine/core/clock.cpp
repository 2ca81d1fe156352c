// The real-time clock of the window build.
#include "engine/core/clock.h"

#include <chrono>

namespace engine {

static int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SteadyClock::SteadyClock() : startNs_(steadyNanoseconds()) {}

double SteadyClock::now() const {
    return static_cast<double>(steadyNanoseconds() - startNs_) / 1e9;
}

}  // namespace engine
