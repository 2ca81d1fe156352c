// OffscreenCanvas: a headless canvas of any pixel size, drawn by SDL's software renderer into
// a 32-bit ARGB surface (deterministic on one machine). It reads back the finished frame and writes
// it as a PNG.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer_canvas.h"

namespace engine {

// Pixels read back from a canvas: RGBA8, rows top to bottom.
struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class OffscreenCanvas final : public RendererCanvas {
  public:
    // Null when SDL cannot make the surface or the renderer. The viewport covers the whole
    // surface and shows `design` (the pixel size when left empty).
    static std::unique_ptr<OffscreenCanvas> create(int width, int height, Size design = {});
    ~OffscreenCanvas() override;

    int width() const;
    int height() const;
    CapturedImage readPixels() const;
    // Writes the current pixels as a PNG; false (with the reason on stderr) on failure.
    bool savePng(const std::string& path) const;

  private:
    OffscreenCanvas(SDL_Surface* surface, SDL_Renderer* renderer);
    SDL_Surface* surface_;
    SDL_Renderer* ownedRenderer_;
};

// Writes RGBA8 pixels as a PNG file through SDL_image; false on failure.
bool writePng(const CapturedImage& image, const std::string& path);

}  // namespace engine
