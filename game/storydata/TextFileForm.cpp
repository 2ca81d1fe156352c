// Dropping the byte order mark and the carriage returns of Windows line ends.
#include "game/storydata/TextFileForm.h"

#include <cstring>

void toPlainTextForm(std::string& text) {
    if (text.starts_with(kUtf8ByteOrderMark)) text.erase(0, kUtf8ByteOrderMark.size());
    const void* first = std::memchr(text.data(), '\r', text.size());
    if (!first) return;
    // Compact in place from the first carriage return on: every byte is moved at most once.
    size_t out = static_cast<size_t>(static_cast<const char*>(first) - text.data());
    for (size_t in = out; in < text.size(); ++in) {
        const char c = text[in];
        if (c == '\r' && in + 1 < text.size() && text[in + 1] == '\n') continue;
        text[out++] = c;
    }
    text.resize(out);
}
