// The edges of a node's box in its parent's space, and placing a node by one of its edges: the
// screens are laid out edge to edge ("its left edge 20 right of the label").
#pragma once

#include "engine/core/node.h"

inline float leftEdge(const engine::Node* n) {
    return n->boundingBox().minX();
}
inline float rightEdge(const engine::Node* n) {
    return n->boundingBox().maxX();
}
inline float bottomEdge(const engine::Node* n) {
    return n->boundingBox().minY();
}
inline float topEdge(const engine::Node* n) {
    return n->boundingBox().maxY();
}

// Each moves the node along one axis only, so that the named edge lies on the value.
inline void placeLeftEdge(engine::Node* n, float x) {
    n->setPosition(n->position().x + x - leftEdge(n), n->position().y);
}
inline void placeRightEdge(engine::Node* n, float x) {
    n->setPosition(n->position().x + x - rightEdge(n), n->position().y);
}
inline void placeBottomEdge(engine::Node* n, float y) {
    n->setPosition(n->position().x, n->position().y + y - bottomEdge(n));
}
inline void placeTopEdge(engine::Node* n, float y) {
    n->setPosition(n->position().x, n->position().y + y - topEdge(n));
}
