// IdleWork: small pieces of preparation run in the time frames leave over.
#include "engine/core/idle_work.h"

#include <chrono>

namespace engine {

IdleWork::IdleWork()
    : clock_([] {
          return std::chrono::duration<double, std::milli>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      }) {}

void IdleWork::add(Job job) {
    if (job) jobs_.push_back(std::move(job));
}

bool IdleWork::runPiece() {
    if (jobs_.empty()) return false;
    // The job is taken out while it runs: a piece may add jobs of its own.
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    if (job()) jobs_.push_front(std::move(job));
    return true;
}

int IdleWork::runFor(double frameWorkMs) {
    if (jobs_.empty() || frameWorkMs >= budgetMs_) return 0;
    const double start = clock_();
    int pieces = 0;
    while (frameWorkMs + (clock_() - start) < budgetMs_ && runPiece()) ++pieces;
    return pieces;
}

void IdleWork::finishAll() {
    while (runPiece()) {
    }
}

}  // namespace engine
