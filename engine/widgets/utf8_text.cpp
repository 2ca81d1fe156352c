// Single-line clean-up of text.
#include "engine/widgets/utf8_text.h"

namespace engine {

std::u32string singleLine(std::u32string_view codepoints) {
    std::u32string out;
    out.reserve(codepoints.size());
    for (char32_t cp : codepoints) {
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue;
        if (cp == 0x2028 || cp == 0x2029) continue;  // line and paragraph separators
        out.push_back(cp);
    }
    return out;
}

}  // namespace engine
