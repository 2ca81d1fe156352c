// Finding nodes by tag path and by type name.
#include "engine/harness/node_query.h"

#include <charconv>

namespace engine {

// Walks down one child tag per path segment, while the two type searches below share one recursive
// pre-order walk and descendantsOf uses a second that leaves the root out. The results are plain
// pointers into the tree; nothing is retained here.
Node* findByTagPath(Node* root, const std::string& path) {
    Node* node = root;
    size_t start = 0;
    while (node && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        int tag = 0;
        const char* first = path.data() + start;
        const char* last = path.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, tag);
        // The whole segment must be a number: "3a" stops short of last and "3//107" has an empty
        // segment, so both give null, while a trailing slash as in "3/" is accepted.
        if (ec != std::errc() || ptr != last || first == last) return nullptr;
        node = node->findChild(tag);
        start = end + 1;
    }
    return node;
}

static void collect(Node* node, const std::string& typeName, std::vector<Node*>& out,
                    bool firstOnly) {
    if (node->typeName() == typeName) {
        out.push_back(node);
        if (firstOnly) return;
    }
    for (Node* child : node->children()) {
        collect(child, typeName, out, firstOnly);
        // Ends the sibling loop at each level once a match is stored; this relies on out starting
        // empty.
        if (firstOnly && !out.empty()) return;
    }
}

Node* findFirstOfType(Node* root, const std::string& typeName) {
    if (!root) return nullptr;
    std::vector<Node*> found;
    collect(root, typeName, found, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Node*> findAllOfType(Node* root, const std::string& typeName) {
    std::vector<Node*> found;
    if (root) collect(root, typeName, found, false);
    return found;
}

static void collectAll(Node* node, std::vector<Node*>& out) {
    for (Node* child : node->children()) {
        out.push_back(child);
        collectAll(child, out);
    }
}

std::vector<Node*> descendantsOf(Node* root) {
    std::vector<Node*> found;
    if (root) collectAll(root, found);
    return found;
}

}  // namespace engine
