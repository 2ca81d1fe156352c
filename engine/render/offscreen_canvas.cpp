// OffscreenCanvas: the software renderer over an RGBA surface, with read-back and PNG output.
#include "engine/render/offscreen_canvas.h"

#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstring>

namespace engine {

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::create(int width, int height, Size design) {
    if (width <= 0 || height <= 0) return nullptr;
    // ARGB8888 is the format SDL's software blitters have fast paths for (blending a tinted or
    // faded picture, filling a translucent rectangle); pictures are uploaded in it too.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        std::fprintf(stderr, "render: cannot make a %dx%d surface: %s\n", width, height,
                     SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        std::fprintf(stderr, "render: cannot make the software renderer: %s\n", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<OffscreenCanvas> canvas(new OffscreenCanvas(surface, renderer));
    canvas->setViewport({0, 0, width, height}, design);
    canvas->setTextureFormat(SDL_PIXELFORMAT_ARGB8888);
    return canvas;
}

OffscreenCanvas::OffscreenCanvas(SDL_Surface* surface, SDL_Renderer* renderer)
    : RendererCanvas(renderer), surface_(surface), ownedRenderer_(renderer) {}

OffscreenCanvas::~OffscreenCanvas() {
    // The base destroys its textures in its own destructor, which runs after this one; they
    // must go before their renderer does, so drop them here first.
    releaseTextures();
    SDL_DestroyRenderer(ownedRenderer_);
    SDL_FreeSurface(surface_);
}

int OffscreenCanvas::width() const {
    return surface_->w;
}
int OffscreenCanvas::height() const {
    return surface_->h;
}

CapturedImage OffscreenCanvas::readPixels() const {
    SDL_RenderFlush(renderer());
    CapturedImage image;
    image.width = surface_->w;
    image.height = surface_->h;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    SDL_LockSurface(surface_);
    SDL_ConvertPixels(image.width, image.height, surface_->format->format, surface_->pixels,
                      surface_->pitch, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4);
    SDL_UnlockSurface(surface_);
    return image;
}

bool OffscreenCanvas::savePng(const std::string& path) const {
    return writePng(readPixels(), path);
}

bool writePng(const CapturedImage& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        std::fprintf(stderr, "render: no pixels to write to %s\n", path.c_str());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "render: cannot wrap pixels for %s: %s\n", path.c_str(),
                     SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "render: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
