// FontCache: TrueType/OpenType fonts (and .ttc collections, face 0) opened through the resource
// search paths with SDL2_ttf, one Font per (file name, pixel size). The Fonts of one file share
// one open face, set to each one's size as it is used: an open face of a CJK font costs about a
// megabyte in FreeType and the shaper, and screens ask for many sizes. Each Font keeps the advances
// of the code points it has measured and packs the glyphs it has drawn into atlas pages that the
// canvas uploads like any other picture (GlyphPage: a byte a pixel here), so a screen full of
// labels draws from a few textures.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/render/glyph_page.h"
#include "engine/render/text_halo.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Where a drawn glyph lies: its atlas page and pixel rectangle, and where the rectangle's left
// edge sits relative to the pen position. The rectangle is one font height tall, top at the
// line's top. An empty rectangle means nothing to draw (a space).
struct GlyphCell {
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0;
    int offsetX = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// A glyph's halo (see text_halo.h) drawn once into the atlas: white, its coverage in alpha. The
// cell's lower-left corner lies `left` pixels right of and `bottom` pixels above the glyph
// cell's (both <= 0, y up as in design space). An empty cell: nothing to draw.
struct HaloCell {
    GlyphCell cell;
    int left = 0, bottom = 0;
};

// One open font file and the pixel size it is set to now.
struct FontFace {
    FontFace(TTF_Font* opened, bool kerns) : font(opened), hasKerning(kerns) {}
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    TTF_Font* font;
    int size = 0;
    // Whether FreeType finds kerning in the face. Without it every pair kerns by 0, and asking
    // SDL_ttf anyway would load both glyphs of each new pair from the file for nothing.
    bool hasKerning;
};

class Font {
  public:
    Font(std::shared_ptr<FontFace> face, std::string name, int size);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    int size() const { return size_; }
    int height() const { return height_; }      // the glyph box height in pixels
    int lineSkip() const { return lineSkip_; }  // the font's own line height
    float advance(char32_t cp);                 // pen advance in pixels (0 if the font lacks it)
    float kerning(char32_t previous, char32_t cp);
    const GlyphCell& glyph(char32_t cp);  // renders into the atlas on first use
    // Everything a layout and a draw of `cp` after `previous` (0: none) ask of the font: the
    // advance, the pair's kerning and the drawn glyph. True when any of it was new.
    bool prepare(char32_t previous, char32_t cp);
    // The glyph's halo with its copies spread so (see text_halo.h), each copy at `alpha`; made
    // into the atlas on first use.
    const HaloCell& halo(char32_t cp, const HaloSpread& spread, uint8_t alpha);
    const PixelSource& page(int index) const { return pages_[index].picture->source(); }
    size_t pageCount() const { return pages_.size(); }

  private:
    struct Page {
        std::shared_ptr<GlyphPage> picture;
        int size = 0;  // width and height in pixels
        int penX = 0, penY = 0, rowHeight = 0;
    };
    GlyphCell renderGlyph(char32_t cp);
    HaloCell renderHalo(char32_t cp, const HaloSpread& spread, uint8_t alpha);
    bool reserve(int width, int height, int& page, int& x, int& y);
    TTF_Font* sized();  // the shared face, set to this font's size

    std::shared_ptr<FontFace> face_;
    std::string name_;
    int size_;
    int height_;
    int lineSkip_;
    bool kerning_;
    std::unordered_map<char32_t, float> advances_;
    std::unordered_map<uint64_t, float> kernings_;
    std::unordered_map<char32_t, GlyphCell> glyphs_;
    struct HaloKey {
        char32_t cp;
        uint8_t alpha;
        HaloSpread spread;  // the radius with the target's rounding
        auto operator<=>(const HaloKey&) const = default;
    };
    std::map<HaloKey, HaloCell> halos_;
    std::vector<Page> pages_;
};

class FontCache {
  public:
    static FontCache& instance();
    // The font of that file at that pixel size, or null (missing file, unreadable font); the
    // first failure of a name is reported once on stderr.
    Font* get(const std::string& fileName, int size);
    // Opens the file's face ahead of its first font (the costly part of a file's first use),
    // reporting a failure as get() does; true when the face is open.
    bool openFace(const std::string& fileName);
    void clear();  // closes every font: only while no label or letter uses one
    size_t size() const { return fonts_.size(); }

  private:
    // The open face of the file, opened at `size` when it was not; null when it cannot open.
    std::shared_ptr<FontFace> face(const std::string& fileName, int size);

    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts_;
    std::map<std::string, std::shared_ptr<FontFace>> faces_;  // by resolved path
    std::map<std::string, bool> reported_;
};

// Ids for pictures the renderer makes itself (glyph pages, nine-patch pictures); they live in the
// upper half of the id range so they never meet ids handed out by the resource textures.
uint64_t newRenderPictureId();

}  // namespace engine
