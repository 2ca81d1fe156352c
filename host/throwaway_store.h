// A store of the game's own in a fresh folder under the system's temporary directory, opened for
// a run that must never touch a player's progress (the tour, the storyboard, --scene) and removed
// with everything in it when the run ends.
#pragma once

#include <string>

class ThrowawayStore {
  public:
    // Makes the folder and opens the store in it; ready() is false when the folder cannot be made.
    ThrowawayStore();
    ~ThrowawayStore();
    ThrowawayStore(const ThrowawayStore&) = delete;
    ThrowawayStore& operator=(const ThrowawayStore&) = delete;

    bool ready() const { return !folder_.empty(); }

  private:
    std::string folder_;
};
