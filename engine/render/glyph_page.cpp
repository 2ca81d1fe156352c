// GlyphPage: a font's atlas page, kept as coverage while its glyphs are white.
#include "engine/render/glyph_page.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::shared_ptr<GlyphPage> GlyphPage::create(int size, uint64_t id) {
    std::shared_ptr<GlyphPage> page(new GlyphPage(size, id));
    page->source_.owner = page;
    return page;
}

GlyphPage::GlyphPage(int size, uint64_t id)
    : size_(size), alpha_(static_cast<size_t>(size) * size, 0) {
    source_.id = id;
    source_.width = size;
    source_.height = size;
}

void GlyphPage::put(int x, int y, int width, int height, const uint8_t* rgba, size_t pitch) {
    // White means every pixel, the transparent ones too: the RGBA made again must be the same.
    bool white = rgba_.empty();
    for (int row = 0; row < height && white; ++row) {
        const uint8_t* in = rgba + row * pitch;
        for (int col = 0; col < width; ++col, in += 4)
            if (in[0] != 255 || in[1] != 255 || in[2] != 255) white = false;
    }
    if (!white && rgba_.empty()) {  // a coloured glyph: the page keeps RGBA from now on
        rgba_ = wholeRgba();
        alpha_ = {};
    }
    const size_t side = static_cast<size_t>(size_);
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = rgba + row * pitch;
        const size_t at = (static_cast<size_t>(y + row) * side + x);
        if (!rgba_.empty()) {
            std::memcpy(&rgba_[at * 4], in, static_cast<size_t>(width) * 4);
        } else {
            for (int col = 0; col < width; ++col) alpha_[at + col] = in[col * 4 + 3];
        }
    }
    if (rgba_.empty()) put_.push_back({x, y, width, height});
    ++source_.version;
}

std::vector<uint8_t> GlyphPage::copyRegion(int x, int y, int width, int height) const {
    return rgbaOf({x, y, width, height});
}

std::vector<uint8_t> GlyphPage::wholeRgba() const {
    return rgbaOf({0, 0, size_, size_});
}

std::vector<uint8_t> GlyphPage::rgbaOf(Area region) const {
    std::vector<uint8_t> out(static_cast<size_t>(region.width) * region.height * 4, 0);
    const size_t side = static_cast<size_t>(size_);
    const size_t outRow = static_cast<size_t>(region.width) * 4;
    if (!rgba_.empty()) {
        for (int row = 0; row < region.height; ++row)
            std::memcpy(&out[row * outRow],
                        &rgba_[(static_cast<size_t>(region.y + row) * side + region.x) * 4], outRow);
        return out;
    }
    // Transparent black where nothing was put, white with the coverage where glyphs were.
    for (const Area& area : put_) {
        const int x0 = std::max(area.x, region.x), x1 = std::min(area.x + area.width, region.x + region.width);
        const int y0 = std::max(area.y, region.y), y1 = std::min(area.y + area.height, region.y + region.height);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* coverage = &alpha_[static_cast<size_t>(y) * side];
            uint8_t* to = &out[(y - region.y) * outRow];
            for (int x = x0; x < x1; ++x) {
                uint8_t* pixel = to + static_cast<size_t>(x - region.x) * 4;
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = coverage[x];
            }
        }
    }
    return out;
}

const uint8_t* GlyphPage::pixelsForUpload() {
    if (!rgba_.empty()) return rgba_.data();
    scratch_ = wholeRgba();
    return scratch_.data();
}

std::vector<uint8_t> GlyphPage::handOverPixels(uint64_t version, const RowsReady& /*early*/) {
    scratch_ = {};
    // RGBA pixels are the page's own; coverage is made into pixels the canvas may free.
    if (version != source_.version || !rgba_.empty()) return {};
    return wholeRgba();
}

}  // namespace engine
