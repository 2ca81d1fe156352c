// GlyphPage: one square atlas page of a font's drawn glyphs, handed to canvases as a picture
// whose pixels come from their owner. Glyphs are drawn white, their coverage in alpha, so while
// every glyph put on the page is white the page keeps one byte a pixel and makes the RGBA pixels
// only when a canvas uploads them (a canvas that keeps its uploads takes them and frees them as
// they go in); the first glyph of another colour turns the page into plain RGBA for good.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/canvas.h"

namespace engine {

class GlyphPage : public PixelOwner, public std::enable_shared_from_this<GlyphPage> {
  public:
    // A transparent page of `size` x `size` pixels under the picture id `id`.
    static std::shared_ptr<GlyphPage> create(int size, uint64_t id);
    GlyphPage(const GlyphPage&) = delete;
    GlyphPage& operator=(const GlyphPage&) = delete;

    int size() const { return size_; }
    // The page as a canvas takes it: no pixels of its own, this page as their owner.
    const PixelSource& source() const { return source_; }
    // Copies `width` x `height` RGBA pixels (rows `pitch` bytes apart) to (x, y) of the page and
    // raises its version.
    void put(int x, int y, int width, int height, const uint8_t* rgba, size_t pitch);
    // The RGBA pixels of a region of the page, rows `width` x 4 bytes apart.
    std::vector<uint8_t> copyRegion(int x, int y, int width, int height) const;
    // The bytes the page keeps of its own.
    size_t keptBytes() const { return alpha_.size() + rgba_.size() + scratch_.size(); }
    bool keepsCoverageOnly() const { return rgba_.empty(); }

    const uint8_t* pixelsForUpload() override;
    void keptByCanvas(uint64_t) override {}
    std::vector<uint8_t> handOverPixels(uint64_t version, const RowsReady& early) override;
    void droppedByCanvas(uint64_t) override {}

  private:
    GlyphPage(int size, uint64_t id);
    struct Area {
        int x, y, width, height;
    };
    std::vector<uint8_t> wholeRgba() const;
    std::vector<uint8_t> rgbaOf(Area region) const;

    int size_;
    PixelSource source_;
    std::vector<uint8_t> alpha_;    // one byte a pixel while every glyph put is white
    std::vector<uint8_t> rgba_;     // four a pixel once one of another colour came
    std::vector<uint8_t> scratch_;  // the RGBA pixels made for a canvas that copies them
    std::vector<Area> put_;  // where white glyphs were put, while the page keeps coverage
};

}  // namespace engine
