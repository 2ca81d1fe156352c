// Glyphs ahead: idle work that fills the font caches before a label needs them.
#include "engine/render/glyphs_ahead.h"

#include <cmath>

#include "engine/core/stage.h"
#include "engine/render/font_cache.h"
#include "engine/render/line_breaker.h"

namespace engine {
namespace {

// One piece makes at most this many new glyphs: each may take a tenth of a millisecond or more
// (a glyph read from the file and drawn), and the idle budget is checked between pieces.
constexpr int kNewGlyphsPerPiece = 2;

}  // namespace

void prepareGlyphsAhead(const std::string& fontFile, float size, const std::string& utf8) {
    const int pixels = static_cast<int>(std::lround(size));
    if (fontFile.empty() || pixels <= 0 || utf8.empty()) return;
    Stage::instance().idleWork().add(
        [fontFile, pixels, text = decodeUtf8(utf8), next = size_t{0}]() mutable {
            // Looked up again at each piece: the cache may have been cleared in between.
            Font* font = FontCache::instance().get(fontFile, pixels);
            if (font == nullptr) return false;
            for (int made = 0; next < text.size() && made < kNewGlyphsPerPiece; ++next) {
                if (font->prepare(next == 0 ? 0 : text[next - 1], text[next])) ++made;
            }
            return next < text.size();
        });
}

void openFontAhead(const std::string& fontFile) {
    Stage::instance().idleWork().add([fontFile] {
        FontCache::instance().openFace(fontFile);
        return false;
    });
}

}  // namespace engine
