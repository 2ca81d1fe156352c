// IdleWork: work that makes later frames cheaper (opening a font, drawing the glyphs of a text
// the player will read next) done in the time frames leave over, so the frame that needs it
// finds it done. A job is a function that does one small piece and says whether pieces are
// left; jobs run in the order they were added. The stage runs pieces at the end of each frame,
// after it has drawn, while the frame's own work and the pieces together stay within the idle
// budget; what is left waits for the next frame. Nothing a player sees may depend on when a
// piece runs: a job only prepares what would otherwise be made on the spot.
#pragma once

#include <deque>
#include <functional>

namespace engine {

class IdleWork {
  public:
    // Does one piece; true while the job has pieces left.
    using Job = std::function<bool()>;
    // Milliseconds on a steady clock (replaced in tests).
    using Clock = std::function<double()>;

    IdleWork();

    void add(Job job);
    bool empty() const { return jobs_.empty(); }
    size_t jobCount() const { return jobs_.size(); }
    // Runs pieces until `frameWorkMs` (what the frame has done so far) and the pieces reach
    // the budget; none when the frame alone has reached it. Returns the pieces run.
    int runFor(double frameWorkMs);
    // Runs every job to its end (shutting down, or a caller that wants it all now).
    void finishAll();
    void clear() { jobs_.clear(); }

    // The time a frame may take with its idle pieces (default 8 ms, half a frame at 60 Hz).
    void setBudget(double ms) { budgetMs_ = ms; }
    double budget() const { return budgetMs_; }
    void setClock(Clock clock) { clock_ = std::move(clock); }

  private:
    bool runPiece();  // one piece of the first job; false when there is no job

    std::deque<Job> jobs_;
    double budgetMs_ = 8.0;
    Clock clock_;
};

}  // namespace engine
