// Writing a node tree as indented text, for tests and the scenario `tree` step.
#include "engine/harness/tree_dump.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::string formatNumber(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    char buffer[64];
    // Halves round away from zero (100.125 -> 100.13), whatever printf's own rule.
    std::snprintf(buffer, sizeof buffer, "%.2f", std::round(value * 100) / 100);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

static std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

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
    if (!description.empty()) out += " " + quoted(description);
    out += "\n";
    for (const Node* child : node->children()) dumpNode(child, depth + 1, out);
}

std::string dumpTree(const Node* root) {
    std::string out;
    if (root) dumpNode(root, 0, out);
    return out;
}

}  // namespace engine
