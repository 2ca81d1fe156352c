// FontCache and Font: SDL2_ttf faces by (file, size), with glyph advances and an atlas of drawn
// glyphs.
#include "engine/render/font_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/resources/resource_files.h"

namespace engine {
namespace {

// Pages grow with the font's use: most fonts (a caption size, a name plate) hold a few dozen
// glyphs, and a page costs its pixels twice (here and in the renderer), so a font starts small
// and only the fonts that hold many glyphs (the story's text) reach the largest pages.
constexpr int kFirstPageSize = 256;
// Also the limit for a single picture: with its padding it must fit such a page, so 1023 pixels is
// the most either way.
constexpr int kLargestPageSize = 1024;
constexpr int kPadding = 1;  // transparent gap between glyphs, so filtering never bleeds

// Whether FreeType reports kerning for face 0 of the file, as SDL_ttf's own face of it would.
bool faceHasKerning(const std::string& path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return true;  // unknown: ask for every pair as before
    FT_Face face = nullptr;
    bool kerns = true;
    if (FT_New_Face(library, path.c_str(), 0, &face) == 0) {
        kerns = FT_HAS_KERNING(face);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return kerns;
}

// These code points get an empty cell without being rendered and take no atlas room. Their advance
// is still measured from the font.
bool isBlank(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\n' || cp == U'\r' || cp == U'\u3000' ||
           cp == U'\u00A0';
}

}  // namespace

uint64_t newRenderPictureId() {
    static uint64_t next = uint64_t{1} << 63;
    return ++next;
}

// Runs when the last holder lets go: the cache keeps one reference and each Font of the file
// another.
FontFace::~FontFace() {
    TTF_CloseFont(font);
}

Font::Font(std::shared_ptr<FontFace> face, std::string name, int size)
    : face_(std::move(face)), name_(std::move(name)), size_(size) {
    TTF_Font* font = sized();
    height_ = TTF_FontHeight(font);
    lineSkip_ = TTF_FontLineSkip(font);
    kerning_ = face_->hasKerning && TTF_GetFontKerning(font) != 0;
}

Font::~Font() = default;

TTF_Font* Font::sized() {
    // The recorded size changes only when the call succeeds, so a failed switch is tried again on
    // the next use. Code in Font must reach the face through here, or it may measure and draw at
    // another Font's size.
    if (face_->size != size_ && TTF_SetFontSize(face_->font, size_) == 0) face_->size = size_;
    return face_->font;
}

float Font::advance(char32_t cp) {
    auto it = advances_.find(cp);
    if (it != advances_.end()) return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    // Line breaks take no width. A failed lookup also gives 0, and that is cached like any other
    // result.
    if (cp == U'\n' || cp == U'\r' ||
        TTF_GlyphMetrics32(sized(), cp, &minx, &maxx, &miny, &maxy, &adv) != 0)
        adv = 0;
    advances_[cp] = static_cast<float>(adv);
    return static_cast<float>(adv);
}

float Font::kerning(char32_t previous, char32_t cp) {
    // A previous of 0 stands for no character before this one, so there is no pair to kern.
    if (!kerning_ || previous == 0) return 0;
    // FreeType reads kerning from the font file on every call; pairs are cached.
    const uint64_t key = (static_cast<uint64_t>(previous) << 32) | cp;
    // The key holds the previous code point in the upper 32 bits and the current one in the lower,
    // so the order counts: A then V is a different entry from V then A.
    auto it = kernings_.find(key);
    if (it != kernings_.end()) return it->second;
    float k = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(sized(), previous, cp));
    kernings_.emplace(key, k);
    return k;
}

const GlyphCell& Font::glyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    // An empty cell is cached as well, so a glyph that could not be drawn is not tried again. The
    // reference stays valid as the map grows, since unordered_map does not move its elements.
    return glyphs_.emplace(cp, renderGlyph(cp)).first->second;
}

bool Font::prepare(char32_t previous, char32_t cp) {
    const bool fresh = !advances_.contains(cp) || !glyphs_.contains(cp) ||
                       (kerning_ && previous != 0 &&
                        !kernings_.contains((static_cast<uint64_t>(previous) << 32) | cp));
    if (!fresh) return false;
    kerning(previous, cp);
    advance(cp);
    glyph(cp);
    return true;
}

const HaloCell& Font::halo(char32_t cp, const HaloSpread& spread, uint8_t alpha) {
    const HaloKey key{cp, alpha, spread};
    auto it = halos_.find(key);
    if (it != halos_.end()) return it->second;
    return halos_.emplace(key, renderHalo(cp, spread, alpha)).first->second;
}

HaloCell Font::renderHalo(char32_t cp, const HaloSpread& spread, uint8_t alpha) {
    HaloCell halo;
    const GlyphCell glyphCell = glyph(cp);
    if (glyphCell.empty()) return halo;
    const std::vector<uint8_t> glyphPixels = pages_[glyphCell.page].picture->copyRegion(
        glyphCell.x, glyphCell.y, glyphCell.width, glyphCell.height);
    const HaloPicture picture =
        composeHalo(glyphPixels.data(), static_cast<size_t>(glyphCell.width) * 4, glyphCell.width,
                    glyphCell.height, spread, alpha);
    int page = 0, x = 0, y = 0;
    if (picture.width <= 0 || !reserve(picture.width, picture.height, page, x, y)) return halo;
    std::vector<uint8_t> white(static_cast<size_t>(picture.width) * picture.height * 4);
    for (size_t i = 0; i < picture.alpha.size() && i * 4 < white.size(); ++i) {
        white[i * 4] = white[i * 4 + 1] = white[i * 4 + 2] = 255;
        white[i * 4 + 3] = picture.alpha[i];
    }
    pages_[page].picture->put(x, y, picture.width, picture.height, white.data(),
                              static_cast<size_t>(picture.width) * 4);
    halo.cell = {page, x, y, picture.width, picture.height, 0};
    halo.left = picture.left;
    // The picture's top is `top` pixels below the glyph's top, and it is taller by the spread.
    halo.bottom = -(picture.height - glyphCell.height + picture.top);
    return halo;
}

bool Font::reserve(int width, int height, int& page, int& x, int& y) {
    if (width + kPadding > kLargestPageSize || height + kPadding > kLargestPageSize) return false;
    if (!pages_.empty()) {
        Page& p = pages_.back();
        if (p.penX + width + kPadding > p.size) {  // next row
            p.penX = 0;
            p.penY += p.rowHeight + kPadding;
            p.rowHeight = 0;
        }
        if (p.penX + width + kPadding <= p.size && p.penY + height + kPadding <= p.size) {
            page = static_cast<int>(pages_.size()) - 1;
            x = p.penX;
            y = p.penY;
            p.penX += width + kPadding;
            p.rowHeight = std::max(p.rowHeight, height);
            return true;
        }
    }
    // Each new page doubles the last one, up to the largest size, and fits the glyph.
    int size = pages_.empty() ? kFirstPageSize : std::min(pages_.back().size * 2, kLargestPageSize);
    while (size < kLargestPageSize && (width + kPadding > size || height + kPadding > size))
        size *= 2;
    Page fresh;
    fresh.size = size;
    fresh.picture = GlyphPage::create(size, newRenderPictureId());
    pages_.push_back(std::move(fresh));
    return reserve(width, height, page, x, y);
}

GlyphCell Font::renderGlyph(char32_t cp) {
    GlyphCell cell;
    if (isBlank(cp)) return cell;
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(sized(), cp, SDL_Color{255, 255, 255, 255});
    if (!drawn) return cell;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return cell;
    int page = 0, x = 0, y = 0;
    if (rgba->w > 0 && rgba->h > 0 && reserve(rgba->w, rgba->h, page, x, y)) {
        SDL_LockSurface(rgba);
        pages_[page].picture->put(x, y, rgba->w, rgba->h,
                                  static_cast<const uint8_t*>(rgba->pixels),
                                  static_cast<size_t>(rgba->pitch));
        SDL_UnlockSurface(rgba);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        TTF_GlyphMetrics32(sized(), cp, &minx, &maxx, &miny, &maxy, &adv);
        cell = {page, x, y, rgba->w, rgba->h, std::min(0, minx)};
    }
    SDL_FreeSurface(rgba);
    return cell;
}

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

Font* FontCache::get(const std::string& fileName, int size) {
    if (size <= 0 || fileName.empty()) return nullptr;
    auto key = std::make_pair(fileName, size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    std::shared_ptr<FontFace> opened = face(fileName, size);
    if (!opened) return nullptr;
    return fonts_.emplace(key, std::make_unique<Font>(opened, fileName, size)).first->second.get();
}

bool FontCache::openFace(const std::string& fileName) {
    constexpr int kAnySize = 16;  // each font sets the face to its own size as it is used
    return !fileName.empty() && face(fileName, kAnySize) != nullptr;
}

std::shared_ptr<FontFace> FontCache::face(const std::string& fileName, int size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "render: cannot start the font library: %s\n", TTF_GetError());
        return nullptr;
    }
    auto path = ResourceFiles::instance().resolve(fileName);
    std::shared_ptr<FontFace>& face = faces_[path ? *path : std::string()];
    if (!face && path) {
        if (TTF_Font* opened = TTF_OpenFontIndex(path->c_str(), size, 0)) {
            TTF_SetFontDirection(opened, TTF_DIRECTION_LTR);
            face = std::make_shared<FontFace>(opened, faceHasKerning(*path));
            face->size = size;
        }
    }
    if (!face && !reported_[fileName]) {
        reported_[fileName] = true;
        std::fprintf(stderr, "render: cannot open font %s: %s\n", fileName.c_str(),
                     path ? TTF_GetError() : "not found");
    }
    return face;
}

void FontCache::clear() {
    // Both maps must be emptied for the files to close, since each holds references to the faces.
    fonts_.clear();
    faces_.clear();
}

}  // namespace engine
