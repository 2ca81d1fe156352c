// Image decoding through SDL2_image and the pixel operations frames need.
#include "engine/resources/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/resources/resource_files.h"

namespace engine {

namespace {

// Pictures larger than this on a side are refused rather than allocated.
constexpr int kMaxSide = 16384;

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

std::optional<Image> Image::decode(std::string_view bytes, std::string* error) {
    if (bytes.empty() || bytes.size() > 0x7fffffff) {
        setError(error, bytes.empty() ? "no picture data" : "picture file too large");
        return std::nullopt;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded) {
        setError(error, std::string("not a readable PNG or JPEG picture (") + IMG_GetError() + ")");
        return std::nullopt;
    }
    if (decoded->w > kMaxSide || decoded->h > kMaxSide) {
        SDL_FreeSurface(decoded);
        setError(error, "picture too large");
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        setError(error, std::string("cannot convert the picture (") + SDL_GetError() + ")");
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    const size_t row = static_cast<size_t>(image.width_) * 4;
    for (int y = 0; y < image.height_; ++y) {
        std::memcpy(image.pixels_.data() + y * row, source + static_cast<size_t>(y) * rgba->pitch,
                    row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

std::optional<Image> Image::load(const std::string& name, std::string* error) {
    auto bytes = ResourceFiles::instance().readBinary(name);
    if (!bytes) {
        setError(error, "not found");
        return std::nullopt;
    }
    return decode(*bytes, error);
}

uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void Image::setPixel(int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = static_cast<uint8_t>(rgba >> 24);
    p[1] = static_cast<uint8_t>(rgba >> 16);
    p[2] = static_cast<uint8_t>(rgba >> 8);
    p[3] = static_cast<uint8_t>(rgba);
}

Image Image::crop(PixelRect area) const {
    int left = std::clamp(area.x, 0, width_), top = std::clamp(area.y, 0, height_);
    int right = std::clamp(area.x + std::max(area.width, 0), left, width_);
    int bottom = std::clamp(area.y + std::max(area.height, 0), top, height_);
    Image part(right - left, bottom - top);
    part.paste(*this, -left, -top);
    return part;
}

void Image::paste(const Image& source, int x, int y) {
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + source.width_, width_), bottom = std::min(y + source.height_, height_);
    if (left >= right || top >= bottom) return;
    const size_t bytes = static_cast<size_t>(right - left) * 4;
    for (int row = top; row < bottom; ++row) {
        const uint8_t* from =
            source.pixels_.data() + (static_cast<size_t>(row - y) * source.width_ + (left - x)) * 4;
        std::memcpy(pixels_.data() + (static_cast<size_t>(row) * width_ + left) * 4, from, bytes);
    }
}

}  // namespace engine
