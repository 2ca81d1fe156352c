// Decoding one UTF-8 sequence, strictly.
#include "engine/core/utf8_sequence.h"

namespace engine {

// Takes the length from the lead byte's high bits, then shifts in six bits per continuation byte.
// i must be below text.size(); cp is written even when 0 is returned.
int utf8SequenceAt(std::string_view text, size_t i, char32_t& cp) {
    const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char c = byte(i);
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    if (len == 0 || i + len > text.size()) return 0;
    for (int k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length: C0 80 decodes to 0, under 0x80, so it is refused.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace engine
