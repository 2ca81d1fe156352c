// Numbers and quoted texts for dumps and records.
#include "engine/core/display_text.h"

#include <cmath>
#include <cstdio>

#include "engine/core/utf8_sequence.h"

namespace engine {

std::string formatNumber(double value) {
    // Non-finite values leave here, so the trimming below works on digits.
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    char buffer[64];
    // Halves round away from zero (100.125 -> 100.13), whatever printf's own rule.
    std::snprintf(buffer, sizeof buffer, "%.2f", std::round(value * 100) / 100);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    // The point stops the zero trimming above: 100.00 becomes "100." and then "100", keeping the
    // zeros of the whole part.
    if (text.back() == '.') text.pop_back();
    // A small negative such as -0.001 rounds to negative zero, prints as "-0.00" and is trimmed to
    // "-0".
    if (text == "-0") text = "0";
    return text;
}

// Writes the low eight bits only, which is enough for both uses: a single byte, or a control code
// no higher than 0x9f.
static void appendHexEscape(std::string& out, unsigned value) {
    static const char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[(value >> 4) & 0xf];
    out += kDigits[value & 0xf];
}

std::string quotedText(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        const int length = utf8SequenceAt(text, i, cp);
        if (length == 0) {  // a byte outside well-formed UTF-8
            appendHexEscape(out, c);
            // Moves on by one byte, so the next byte is tried as the start of a sequence of its
            // own.
            ++i;
            continue;
        }
        switch (cp) {
            // Doubled so that a backslash in the text can't be taken for the start of an escape.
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
                if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f))
                    appendHexEscape(out, static_cast<unsigned>(cp));
                else
                    out.append(text, i, static_cast<size_t>(length));
        }
        i += static_cast<size_t>(length);
    }
    return out + "\"";
}

}  // namespace engine
