// Writing a node tree as indented text, for tests and the scenario `tree` step.
#include "engine/harness/tree_dump.h"

namespace engine {

// Appends one node's line to a shared string, then its children's lines below it, so the dump
// reads in pre-order. The depth, 0 for the root, sets the indent: a grandchild starts after four
// spaces.
static void dumpNode(const Node* node, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    const Vec2 pos = node->position();
    const Size size = node->contentSize();
    out += node->typeName();
    out += " tag=" + std::to_string(node->tag());
    out += " z=" + std::to_string(node->zOrder());
    out += " pos=(" + formatNumber(pos.x) + "," + formatNumber(pos.y) + ")";
    out += " size=(" + formatNumber(size.width) + "," + formatNumber(size.height) + ")";
    out += std::string(" visible=") + (node->isVisible() ? "1" : "0");
    out += " opacity=" + std::to_string(node->opacity());
    const std::string description = node->describe();
    if (!description.empty()) out += " " + quotedText(description);
    out += "\n";
    // Visibility is not tested, so hidden nodes and their subtrees are listed too, in the order of
    // children().
    for (const Node* child : node->children()) dumpNode(child, depth + 1, out);
}

std::string dumpTree(const Node* root) {
    std::string out;
    if (root) dumpNode(root, 0, out);
    return out;
}

}  // namespace engine
