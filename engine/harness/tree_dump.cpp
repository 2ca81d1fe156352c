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

static void appendHexEscape(std::string& out, unsigned value) {
    static const char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[(value >> 4) & 0xf];
    out += kDigits[value & 0xf];
}

// The description in quotes, with every control character escaped so that stored text cannot
// drive the terminal: \\ \" \n \r \t as in C, other C0 controls, DEL and the C1 controls
// (U+0080 to U+009F, two bytes in UTF-8) as \xNN.
static std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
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
                if (c < 0x20 || c == 0x7f) {
                    appendHexEscape(out, c);
                } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
                    appendHexEscape(out, next);
                    ++i;
                } else {
                    out += static_cast<char>(c);
                }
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
