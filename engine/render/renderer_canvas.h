// RendererCanvas: the Canvas over an SDL_Renderer. Quads become SDL_RenderGeometry calls, clip
// rectangles become the renderer's clip rectangle, and pictures are uploaded to SDL textures once
// per PixelSource id (again when the version changes; dropped after a while unused, at once when
// its owner is gone). The owner of a picture is told when the canvas takes and lets go of its
// copy, so that it need not keep one of its own meanwhile. Normal and
// additive batches use SDL's blend and add modes; a premultiplied batch is drawn in two passes
// that every SDL renderer (the software one too) can do: the quads' alpha darkens the target,
// then their colour is added at full strength.
//
// Design space is mapped onto a viewport rectangle of the target with the exact-fit rule (each
// axis scaled on its own); the rest of the target is cleared black (letterboxing).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/canvas.h"

namespace engine {

class RendererCanvas : public Canvas {
  public:
    // The renderer is not owned and must outlive the canvas.
    explicit RendererCanvas(SDL_Renderer* renderer);
    ~RendererCanvas() override;
    RendererCanvas(const RendererCanvas&) = delete;
    RendererCanvas& operator=(const RendererCanvas&) = delete;

    // The pixel rectangle of the target that shows the design rectangle.
    void setViewport(SDL_Rect pixels, Size design);
    SDL_Rect viewport() const { return viewport_; }
    Size designSize() const { return design_; }
    Vec2 designToPixel(Vec2 design) const;

    void beginFrame(Color4 clear) override;
    void endFrame() override;
    void drawQuads(const PixelSource* source, const Quad* quads, size_t count) override;
    void drawQuads(const PixelSource* source, const Quad* quads, size_t count,
                   BlendMode mode) override;
    void pushClip(Rect design) override;
    void popClip() override;
    Rect visibleArea() const override;
    Affine designToPixels() const override;

    size_t uploadedTextureCount() const { return textures_.size(); }
    size_t uploadedBytes() const;  // width x height x 4 of every upload
    // Whether owners may drop their copies once this canvas has uploaded them (the default). A
    // canvas made for one picture and thrown away should say no, or every owner would decode
    // again for the next one.
    void setKeepsUploadsForOwners(bool keeps) { keepsForOwners_ = keeps; }
    uint64_t framesDrawn() const { return frame_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Keeps a scaled copy of each picture part drawn at the same scaled size on two frames in a
    // row, and draws that copy 1:1 (on by default for SDL's software renderer, whose own
    // filtered scaling makes and frees surfaces of the drawn size on every copy of every frame).
    void setKeepsScaledCopies(bool keeps);
    size_t scaledCopyCount() const;  // the scaled copies made and kept
    // The most memory the kept copies may take together (16 MiB unless set); a copy that would
    // go beyond it is drawn scaled as it is until older copies are let go.
    void setScaledCopyBudget(size_t bytes) { scaledBudget_ = bytes; }
    size_t scaledCopyBytes() const { return scaledBytes_; }

  protected:
    virtual void present() {}
    // Destroys every uploaded texture (for owners that destroy the renderer themselves).
    void releaseTextures();
    // The pixel format of uploaded textures (RGBA8 by default, as pictures come). A software
    // target blends far faster from textures of its own format, so it may ask for that; the
    // pixels are then converted once, at upload.
    void setTextureFormat(uint32_t format) { textureFormat_ = format; }

  private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
        bool owned = false;
        std::weak_ptr<PixelOwner> owner;  // told when the copy goes, when owned
    };
    // How one pass turns a quad's colour into what SDL draws.
    enum class Pass { AsGiven, AlphaOnly, ColourOnly };
    SDL_Texture* textureFor(const PixelSource& source);
    // Fills rows [firstRow, endRow) of the texture from RGBA8 pixels (`rgba` from row 0),
    // converted to the texture format on the way. `owned`: the pixels are the canvas's to free,
    // and they are freed as they go in.
    void upload(SDL_Texture* texture, int width, int firstRow, int endRow, const uint8_t* rgba,
                std::vector<uint8_t>* owned);
    void drawPass(SDL_Texture* texture, Size textureSize, const Quad* quads, size_t count,
                  SDL_BlendMode blend, Pass pass);
    void flushGeometry(SDL_Texture* texture);
    void applyClip();
    void evictUnused();
    void release(Uploaded& up);
    // A picture part scaled to whole pixels: which texture, which texels, what size.
    struct ScaledKey {
        SDL_Texture* texture;
        int x, y, w, h;  // the texels
        int width, height;  // the drawn size
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const;
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;  // made on the second frame it is drawn in a row
        uint64_t lastUsed = 0;
    };
    void destroyScaled(const ScaledKey& key, Scaled& copy);
    // The texture to draw 1:1 for `src` of `texture` scaled to `width` x `height`; null when the
    // copy is drawn scaled as it is (first seen, or the scaled texture cannot be made).
    SDL_Texture* scaledCopy(SDL_Texture* texture, const SDL_Rect& src, int width, int height);
    void forgetScaledCopiesOf(SDL_Texture* texture);
    void evictUnusedScaledCopies();

    SDL_Renderer* renderer_;
    SDL_Rect viewport_{0, 0, 1, 1};
    Size design_{1, 1};
    std::vector<Rect> clips_;  // design-space rectangles, each already intersected
    std::unordered_map<uint64_t, Uploaded> textures_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<uint8_t> converted_;  // a strip of an upload in the texture format
    uint32_t textureFormat_ = SDL_PIXELFORMAT_RGBA32;
    uint64_t frame_ = 0;
    bool keepsForOwners_ = true;
    bool keepsScaledCopies_ = false;
    size_t scaledBudget_ = size_t{16} << 20;
    size_t scaledBytes_ = 0;
    std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
};

}  // namespace engine
