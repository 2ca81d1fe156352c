// ReadSteps: which steps of which scene the player has seen, kept in the store across runs and
// across a new story (a reset leaves it). The seen steps are bit fields written in hexadecimal,
// four steps a digit (the lowest bit of a digit is its first step), cut into blocks of 1,024
// steps so that marking a step rewrites at most one block whatever the scene's length: steps 1
// to 1,024 under "read_steps_<scene>", block k (steps k*1024+1 onwards) under
// "read_steps_<scene>#<k>". The first entry is read to its end, so a field of any length written
// by earlier versions keeps all its marks.
//
// Beside them, the steps first read in the play of the chapter under way (seen for the first time
// ever since the chapter was last begun) are marked the same way under "play_read_steps_<scene>",
// so the log can tell lines read in an earlier play from lines first read now, also after a
// restart and a step back. Beginning a scene afresh clears its marks.
#pragma once

#include <string>
#include <unordered_map>

namespace read_steps {

inline constexpr const char* kKeyPrefix = "read_steps_";
inline constexpr int kStepsPerBlock = 1024;

bool isRead(const std::string& scene, int step);
// Records the step as seen (writing only when it was not) and returns whether it had been seen
// before. Steps below 1 are no step: nothing is written and they count as seen.
bool markRead(const std::string& scene, int step);

inline constexpr const char* kPlayKeyPrefix = "play_read_steps_";
void markFirstReadInThisPlay(const std::string& scene, int step);
// Which steps of one scene were first read in the play under way, for many look-ups: each
// block is read from the store once.
class FirstReadsInThisPlay {
  public:
    explicit FirstReadsInThisPlay(std::string scene) : scene_(std::move(scene)) {}
    bool contains(int step);

  private:
    std::string scene_;
    std::unordered_map<int, std::string> blocks_;
};
// A new play of the scene begins: its marks of first reads go (every block of a scene of `rows`
// rows).
void startNewPlay(const std::string& scene, int rows);

}  // namespace read_steps
