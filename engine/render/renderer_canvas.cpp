// RendererCanvas: design-space quads and clip rectangles onto an SDL_Renderer.
#include "engine/render/renderer_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

// Uploaded pictures not drawn for this many frames are dropped unless their owner holds them
// (their sources may be gone, and a picture no screen shows should not take memory).
constexpr uint64_t kUnusedFramesBeforeEviction = 120;
// Scaled copies not drawn for this many frames are dropped.
constexpr uint64_t kUnusedFramesBeforeScaledEviction = 120;
// Pictures are uploaded in strips of about this many bytes.
constexpr size_t kUploadStripBytes = 256 * 1024;

// Gives the whole memory pages inside [from, from + bytes) back to the system; they read as
// zeros afterwards. The bytes of a picture already uploaded are not read again, and a large
// block freed later is unmapped whole.
void releaseMemory(uint8_t* from, size_t bytes) {
#if defined(__linux__)
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(from) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(from) + bytes) / page * page;
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#else
    (void)from;
    (void)bytes;
#endif
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX());
    float y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX());
    float y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

RendererCanvas::RendererCanvas(SDL_Renderer* renderer) : renderer_(renderer) {
    int w = 1, h = 1;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 1;
    viewport_ = {0, 0, std::max(w, 1), std::max(h, 1)};
    design_ = {static_cast<float>(viewport_.w), static_cast<float>(viewport_.h)};
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        keepsScaledCopies_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                             (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

RendererCanvas::~RendererCanvas() {
    releaseTextures();
}

void RendererCanvas::setKeepsScaledCopies(bool keeps) {
    keepsScaledCopies_ = keeps;
    if (keeps) return;
    for (auto& [key, copy] : scaled_) destroyScaled(key, copy);
    scaled_.clear();
}

void RendererCanvas::destroyScaled(const ScaledKey& key, Scaled& copy) {
    if (!copy.texture) return;
    SDL_DestroyTexture(copy.texture);
    copy.texture = nullptr;
    scaledBytes_ -= static_cast<size_t>(key.width) * key.height * 4;
}

size_t RendererCanvas::scaledCopyCount() const {
    size_t made = 0;
    for (const auto& [key, copy] : scaled_) made += copy.texture != nullptr;
    return made;
}

size_t RendererCanvas::ScaledKeyHash::operator()(const ScaledKey& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height})
        h = h * 1000003u ^ static_cast<size_t>(static_cast<unsigned>(v));
    return h;
}

SDL_Texture* RendererCanvas::scaledCopy(SDL_Texture* texture, const SDL_Rect& src, int width,
                                        int height) {
    const ScaledKey key{texture, src.x, src.y, src.w, src.h, width, height};
    auto [it, fresh] = scaled_.try_emplace(key);
    Scaled& copy = it->second;
    const bool drawnLastFrame = !fresh && copy.lastUsed + 1 >= frame_;
    copy.lastUsed = frame_;
    if (copy.texture || !drawnLastFrame) return copy.texture;
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    if (scaledBytes_ + bytes > scaledBudget_) return nullptr;
    // Drawn at this size again: scaled once, with the filter SDL scales with, into a texture of
    // the drawn size, which later frames copy without scaling.
    SDL_Texture* made = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_TARGET,
                                          width, height);
    if (!made) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, made) != 0) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Rect whole{0, 0, width, height};
    SDL_RenderCopy(renderer_, texture, &src, &whole);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetRenderTarget(renderer_, target);
    applyClip();
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    copy.texture = made;
    scaledBytes_ += bytes;
    return made;
}

void RendererCanvas::forgetScaledCopiesOf(SDL_Texture* texture) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->first.texture == texture) {
            destroyScaled(it->first, it->second);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

void RendererCanvas::evictUnusedScaledCopies() {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFramesBeforeScaledEviction) {
            destroyScaled(it->first, it->second);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t RendererCanvas::uploadedBytes() const {
    size_t bytes = 0;
    for (const auto& [id, up] : textures_) bytes += static_cast<size_t>(up.width) * up.height * 4;
    return bytes;
}

void RendererCanvas::releaseTextures() {
    for (auto& [id, up] : textures_) release(up);
    textures_.clear();
}

void RendererCanvas::release(Uploaded& up) {
    forgetScaledCopiesOf(up.texture);
    SDL_DestroyTexture(up.texture);
    if (!up.owned || !keepsForOwners_) return;
    if (auto owner = up.owner.lock()) owner->droppedByCanvas(up.version);
}

void RendererCanvas::setViewport(SDL_Rect pixels, Size design) {
    viewport_ = pixels;
    viewport_.w = std::max(viewport_.w, 1);
    viewport_.h = std::max(viewport_.h, 1);
    design_ = {design.width > 0 ? design.width : static_cast<float>(viewport_.w),
               design.height > 0 ? design.height : static_cast<float>(viewport_.h)};
}

Affine RendererCanvas::designToPixels() const {
    const float sx = viewport_.w / design_.width, sy = viewport_.h / design_.height;
    return {sx, 0, 0, -sy, static_cast<float>(viewport_.x),
            static_cast<float>(viewport_.y) + viewport_.h};
}

Vec2 RendererCanvas::designToPixel(Vec2 p) const {
    return {viewport_.x + p.x * viewport_.w / design_.width,
            viewport_.y + (design_.height - p.y) * viewport_.h / design_.height};
}

void RendererCanvas::beginFrame(Color4 clear) {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const bool wholeTarget =
        viewport_.x <= 0 && viewport_.y <= 0 && viewport_.w >= w && viewport_.h >= h;
    if (wholeTarget) {
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
    } else {  // black around the view
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(renderer_, &viewport_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    applyClip();
}

void RendererCanvas::endFrame() {
    SDL_RenderFlush(renderer_);
    present();
    ++frame_;
    evictUnused();
    evictUnusedScaledCopies();
}

void RendererCanvas::evictUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        Uploaded& up = it->second;
        auto owner = up.owned ? up.owner.lock() : nullptr;
        bool gone = up.owned && !owner;
        const uint64_t unused = frame_ - up.lastUsed;  // 1: drawn in the frame just ended
        if (!gone && unused > 1 && owner) gone = owner->uploadNoLongerNeeded();
        if (!gone && unused > kUnusedFramesBeforeEviction) gone = !owner || !owner->holdsUploads();
        if (gone) {
            release(up);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* RendererCanvas::textureFor(const PixelSource& source) {
    if (source.width <= 0 || source.height <= 0) return nullptr;
    auto found = textures_.find(source.id);
    if (found != textures_.end() && found->second.version == source.version &&
        found->second.width == source.width && found->second.height == source.height) {
        found->second.lastUsed = frame_;
        return found->second.texture;
    }
    // An upload is due. The texture is made first: the owner may still be decoding the pixels
    // on a worker. A canvas that keeps its uploads then takes the owner's pixels outright when
    // the owner can give them up; else they come with the source or from the owner.
    std::shared_ptr<PixelOwner> owner = source.owner.lock();
    if (!source.rgba && !owner) return nullptr;
    Uploaded& up = textures_[source.id];
    if (up.texture) forgetScaledCopiesOf(up.texture);  // new pixels: the copies are stale
    if (up.texture && (up.width != source.width || up.height != source.height)) {
        SDL_DestroyTexture(up.texture);
        up.texture = nullptr;
    }
    if (!up.texture) {
        up.texture = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC,
                                       source.width, source.height);
        if (!up.texture) {
            std::fprintf(stderr, "render: cannot make a %dx%d texture: %s\n", source.width,
                         source.height, SDL_GetError());
            textures_.erase(source.id);
            return nullptr;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
        up.width = source.width;
        up.height = source.height;
    }
    const size_t bytes = static_cast<size_t>(source.width) * source.height * 4;
    std::vector<uint8_t> handed;
    int uploadedRows = 0;  // rows that went in while the rest was still being decoded
    if (owner && keepsForOwners_) {
        SDL_Texture* texture = up.texture;
        handed = owner->handOverPixels(
            source.version, [&](const uint8_t* rows, int top, int count) {
                if (top > uploadedRows) return;  // rows go in without gaps (again, from 0)
                upload(texture, source.width, top, top + count, rows, nullptr);
                uploadedRows = top + count;
            });
        if (!handed.empty() && handed.size() != bytes) {  // not this picture: decode it again
            handed = {};
            owner->droppedByCanvas(source.version);
        }
    }
    const uint8_t* pixels = handed.empty() ? source.rgba : handed.data();
    if (!pixels && owner) pixels = owner->pixelsForUpload();
    if (!pixels) {
        SDL_DestroyTexture(up.texture);
        textures_.erase(source.id);
        return nullptr;
    }
    if (handed.empty()) uploadedRows = 0;  // copied whole from the source
    upload(up.texture, source.width, uploadedRows, source.height, pixels,
           handed.empty() ? nullptr : &handed);
    up.version = source.version;
    up.lastUsed = frame_;
    up.owned = owner != nullptr;
    up.owner = source.owner;
    if (owner && keepsForOwners_) owner->keptByCanvas(source.version);
    return up.texture;
}

void RendererCanvas::upload(SDL_Texture* texture, int width, int firstRow, int endRow,
                            const uint8_t* rgba, std::vector<uint8_t>* owned) {
    // Strips of rows: a conversion needs only a strip's buffer, and pixels the canvas owns give
    // each strip's memory back once it is in the texture.
    const size_t row = static_cast<size_t>(width) * 4;
    const int rowsPerStrip = static_cast<int>(std::max<size_t>(1, kUploadStripBytes / row));
    const bool convert = textureFormat_ != SDL_PIXELFORMAT_RGBA32;
    if (convert) converted_.resize(row * std::min(rowsPerStrip, std::max(endRow - firstRow, 1)));
    for (int top = firstRow; top < endRow; top += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, endRow - top);
        const uint8_t* strip = rgba + row * top;
        const SDL_Rect area{0, top, width, rows};
        if (convert) {
            SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGBA32, strip, static_cast<int>(row),
                              textureFormat_, converted_.data(), static_cast<int>(row));
            SDL_UpdateTexture(texture, &area, converted_.data(), static_cast<int>(row));
        } else {
            SDL_UpdateTexture(texture, &area, strip, static_cast<int>(row));
        }
        if (owned) releaseMemory(owned->data() + row * top, row * rows);
    }
    if (owned) *owned = {};
}

namespace {

// An upright, axis-aligned rectangle in pixels whose texels are an upright rectangle too (maybe
// mirrored): drawn as a plain copy. SDL's software renderer turns such geometry into copies
// itself but loses a texel on odd sizes, so the canvas does it exactly.
struct RectCopy {
    SDL_FRect dst;
    SDL_Rect src;
    int flip = SDL_FLIP_NONE;
};

bool asRectCopy(const Vec2 p[4], const Vec2 t[4], bool textured, RectCopy& out) {
    if (p[0].y != p[1].y || p[2].y != p[3].y || p[0].x != p[3].x || p[1].x != p[2].x) return false;
    if (p[0].x == p[1].x || p[0].y == p[3].y) return false;
    int flip = SDL_FLIP_NONE;
    if (p[1].x < p[0].x) flip |= SDL_FLIP_HORIZONTAL;
    if (p[3].y > p[0].y) flip |= SDL_FLIP_VERTICAL;  // pixel y grows downwards
    float x0 = std::min(p[0].x, p[1].x), x1 = std::max(p[0].x, p[1].x);
    float y0 = std::min(p[0].y, p[3].y), y1 = std::max(p[0].y, p[3].y);
    // SDL cuts the size down to whole pixels too: a picture 22 wide at a fractional position
    // may come out 21.999998 wide and lose a column, squeezed. A size whole but for rounding
    // stays whole.
    const auto whole = [](float size) {
        const float nearest = std::round(size);
        return std::abs(size - nearest) < 1e-3f ? nearest : size;
    };
    out.dst = {x0, y0, whole(x1 - x0), whole(y1 - y0)};
    out.flip = flip;
    if (!textured) return true;
    if (t[0].y != t[1].y || t[2].y != t[3].y || t[0].x != t[3].x || t[1].x != t[2].x) return false;
    if (!(t[1].x > t[0].x && t[3].y < t[0].y)) return false;  // the texels must be upright
    float sx = t[0].x, sy = t[3].y, sw = t[1].x - t[0].x, sh = t[0].y - t[3].y;
    if (sx != std::floor(sx) || sy != std::floor(sy) || sw != std::floor(sw) ||
        sh != std::floor(sh))
        return false;
    out.src = {static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sw),
               static_cast<int>(sh)};
    return true;
}

}  // namespace

void RendererCanvas::flushGeometry(SDL_Texture* texture) {
    if (vertices_.empty()) return;
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void RendererCanvas::drawQuads(const PixelSource* source, const Quad* quads, size_t count) {
    drawQuads(source, quads, count, BlendMode::Normal);
}

void RendererCanvas::drawQuads(const PixelSource* source, const Quad* quads, size_t count,
                               BlendMode mode) {
    if (count == 0) return;
    SDL_Texture* texture = nullptr;
    Size textureSize{1, 1};
    if (source) {
        texture = textureFor(*source);
        if (!texture) return;
        textureSize = {static_cast<float>(source->width), static_cast<float>(source->height)};
    }
    switch (mode) {
        case BlendMode::Normal:
            drawPass(texture, textureSize, quads, count, SDL_BLENDMODE_BLEND, Pass::AsGiven);
            break;
        case BlendMode::Additive:
            drawPass(texture, textureSize, quads, count, SDL_BLENDMODE_ADD, Pass::AsGiven);
            break;
        case BlendMode::Premultiplied:
            // target x (1 - texel alpha x colour alpha): black blended at the quads' alpha; then
            // + texel x texel alpha x colour: the colour added with the quad's alpha at full.
            drawPass(texture, textureSize, quads, count, SDL_BLENDMODE_BLEND, Pass::AlphaOnly);
            drawPass(texture, textureSize, quads, count, SDL_BLENDMODE_ADD, Pass::ColourOnly);
            break;
    }
}

namespace {

// True when drawing the colour in the mode leaves the target as it is.
bool changesNothing(Color4 c, SDL_BlendMode blend) {
    if (c.a == 0) return true;
    return blend == SDL_BLENDMODE_ADD && c.r == 0 && c.g == 0 && c.b == 0;
}

}  // namespace

void RendererCanvas::drawPass(SDL_Texture* texture, Size textureSize, const Quad* quads,
                              size_t count, SDL_BlendMode blend, Pass pass) {
    // SDL takes the mode of a textured draw from the texture and of a solid one from the
    // renderer; both are put back to blending afterwards, which the rest of the frame expects.
    if (texture)
        SDL_SetTextureBlendMode(texture, blend);
    else
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    auto colourFor = [pass](Color4 c) -> Color4 {
        switch (pass) {
            case Pass::AlphaOnly:
                return {0, 0, 0, c.a};
            case Pass::ColourOnly:
                return {c.r, c.g, c.b, 255};
            case Pass::AsGiven:
                break;
        }
        return c;
    };
    const Rect area = visibleArea();
    vertices_.clear();
    indices_.clear();
    for (size_t q = 0; q < count; ++q) {
        const Quad& quad = quads[q];
        const Color4 c = colourFor(quad.color);
        if (changesNothing(c, blend)) continue;
        float x0 = quad.corners[0].x, x1 = x0, y0 = quad.corners[0].y, y1 = y0;
        for (const Vec2& corner : quad.corners) {
            x0 = std::min(x0, corner.x);
            x1 = std::max(x1, corner.x);
            y0 = std::min(y0, corner.y);
            y1 = std::max(y1, corner.y);
        }
        if (x1 < area.minX() || x0 > area.maxX() || y1 < area.minY() || y0 > area.maxY()) continue;
        Vec2 pixels[4];
        for (int i = 0; i < 4; ++i) pixels[i] = designToPixel(quad.corners[i]);
        RectCopy copy;
        if (asRectCopy(pixels, quad.texels, texture != nullptr, copy)) {
            flushGeometry(texture);
            if (texture) {
                SDL_Texture* drawn = texture;
                const SDL_Rect* from = &copy.src;
                // The software renderer draws a copy at its size cut to whole pixels: the kept
                // copy is made at that size and drawn where the copy would be.
                const int width = static_cast<int>(copy.dst.w);
                const int height = static_cast<int>(copy.dst.h);
                const bool scaled = width != copy.src.w || height != copy.src.h;
                if (keepsScaledCopies_ && scaled && copy.flip == SDL_FLIP_NONE && width > 0 &&
                    height > 0) {
                    if (SDL_Texture* kept = scaledCopy(texture, copy.src, width, height)) {
                        drawn = kept;
                        from = nullptr;
                        copy.dst.w = static_cast<float>(width);
                        copy.dst.h = static_cast<float>(height);
                        SDL_SetTextureBlendMode(kept, blend);
                    }
                }
                SDL_SetTextureColorMod(drawn, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(drawn, c.a);
                SDL_RenderCopyExF(renderer_, drawn, from, &copy.dst, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(copy.flip));
                SDL_SetTextureColorMod(drawn, 255, 255, 255);
                SDL_SetTextureAlphaMod(drawn, 255);
            } else {
                // An opaque colour blended over the target replaces it: filled without blending,
                // which a software renderer does several times faster.
                const bool opaque = blend == SDL_BLENDMODE_BLEND && c.a == 255;
                if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(renderer_, &copy.dst);
                if (opaque) SDL_SetRenderDrawBlendMode(renderer_, blend);
            }
            continue;
        }
        int base = static_cast<int>(vertices_.size());
        SDL_Color color{c.r, c.g, c.b, c.a};
        for (int i = 0; i < 4; ++i) {
            // Divided, not multiplied by a reciprocal, so whole texels stay whole.
            vertices_.push_back(SDL_Vertex{SDL_FPoint{pixels[i].x, pixels[i].y}, color,
                                           SDL_FPoint{quad.texels[i].x / textureSize.width,
                                                      quad.texels[i].y / textureSize.height}});
        }
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    flushGeometry(texture);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    else
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RendererCanvas::pushClip(Rect design) {
    clips_.push_back(intersect(visibleArea(), design));
    applyClip();
}

void RendererCanvas::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

Rect RendererCanvas::visibleArea() const {
    if (!clips_.empty()) return clips_.back();
    return {0, 0, design_.width, design_.height};
}

void RendererCanvas::applyClip() {
    Rect area = visibleArea();
    Vec2 topLeft = designToPixel({area.minX(), area.maxY()});
    Vec2 bottomRight = designToPixel({area.maxX(), area.minY()});
    int x0 = static_cast<int>(std::lround(topLeft.x));
    int y0 = static_cast<int>(std::lround(topLeft.y));
    int x1 = static_cast<int>(std::lround(bottomRight.x));
    int y1 = static_cast<int>(std::lround(bottomRight.y));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&rect, &viewport_, &clipped)) clipped = {viewport_.x, viewport_.y, 0, 0};
    // An empty clip rectangle means "no clipping" to SDL; a 0-size clip must hide everything.
    if (clipped.w == 0 || clipped.h == 0) clipped = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &clipped);
}

}  // namespace engine
