// Scheduler: advances the actions, timers and per-frame updates of the nodes on stage, once per
// frame, in the order the nodes asked to be scheduled. Nodes join and leave it by themselves
// (when they gain work while on stage, finish it, or leave the stage); during a tick, nodes
// that join are first advanced on the next frame, and nodes that leave are not advanced again.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Node;

class Scheduler {
  public:
    // Advances every scheduled node to stage time `now`; dt is the time since the last frame.
    void tick(double now, float dt);
    size_t scheduledCount() const { return live_; }

  private:
    friend class Node;
    void add(Node* node);
    void remove(Node* node);
    void compact();

    std::vector<Node*> nodes_;  // null where a node left during a tick
    size_t live_ = 0;
    bool ticking_ = false;
    size_t holes_ = 0;  // null entries in nodes_
};

}  // namespace engine
