// The per-frame advance of node actions, timers and updates.
#include "engine/core/scheduler.h"

#include "engine/core/node.h"

namespace engine {

void Scheduler::add(Node* node) {
    node->schedulerSlot_ = static_cast<long>(nodes_.size());
    nodes_.push_back(node);
    ++live_;
}

void Scheduler::remove(Node* node) {
    long slot = node->schedulerSlot_;
    if (slot < 0) return;
    node->schedulerSlot_ = -1;
    --live_;
    if (static_cast<size_t>(slot) + 1 == nodes_.size() && !ticking_) {
        nodes_.pop_back();
        return;
    }
    // A hole, closed by a compaction once holes are half the list (or after a tick), so
    // removing many nodes at once costs time in proportion to their number.
    nodes_[slot] = nullptr;
    ++holes_;
    if (!ticking_ && holes_ * 2 > nodes_.size()) compact();
}

void Scheduler::compact() {
    size_t out = 0;
    for (Node* node : nodes_) {
        if (!node) continue;
        node->schedulerSlot_ = static_cast<long>(out);
        nodes_[out++] = node;
    }
    nodes_.resize(out);
    holes_ = 0;
}

void Scheduler::tick(double now, float dt) {
    ticking_ = true;
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) {
        Node* node = nodes_[i];
        if (!node) continue;
        // Held for the call: a call-back may remove the node (or its parent) from the tree.
        Retained<Node> hold(node);
        node->tick(now, dt);
    }
    ticking_ = false;
    if (holes_ > 0) compact();
}

}  // namespace engine
