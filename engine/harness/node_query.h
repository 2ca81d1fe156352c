// Finding nodes in a tree: by a path of child tags, by type name in draw order, or all of them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"

namespace engine {

// "3/107": the child tagged 3 of `root`, then its child tagged 107. An empty path is `root`.
// Null when a step is missing or is not a number.
Node* findByTagPath(Node* root, const std::string& path);

// Depth first, each node before its children, children in draw order; `root` included.
Node* findFirstOfType(Node* root, const std::string& typeName);
std::vector<Node*> findAllOfType(Node* root, const std::string& typeName);
// Every node below `root` in the same order, `root` left out; empty for a null root.
std::vector<Node*> descendantsOf(Node* root);

}  // namespace engine
