// ScratchStore: the persistent store opened in a fresh folder under the system's temporary
// directory, for a run that must never touch a player's progress (the desktop's tour, storyboard
// and --scene, the pack checker's layout probe), and removed with everything in it when the run
// ends.
#pragma once

#include <string>

namespace engine {

class ScratchStore {
  public:
    // Makes the folder and opens the store in it; ready() is false when the folder cannot be made.
    ScratchStore();
    ~ScratchStore();
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    bool ready() const { return !folder_.empty(); }

  private:
    std::string folder_;
};

}  // namespace engine
