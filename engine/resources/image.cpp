// Image decoding through SDL2_image and the pixel operations frames need.
#include "engine/resources/image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <atomic>
#include <csetjmp>
#include <cstring>
#include <utility>

#include "engine/resources/resource_files.h"

namespace engine {

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::atomic<uint64_t> pixelBudgetValue{Image::kDefaultPixelBudget};

uint32_t bigEndian(std::string_view bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// PNG: the signature, then the IHDR chunk, whose first two fields are width and height.
std::optional<PictureSize> probePng(std::string_view bytes) {
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    uint32_t width = bigEndian(bytes, 16, 4), height = bigEndian(bytes, 20, 4);
    if (width > 0x7fffffff || height > 0x7fffffff) return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

// JPEG: walks the marker segments after the start-of-image marker to the first start-of-frame
// segment, which holds the height and then the width.
std::optional<PictureSize> probeJpeg(std::string_view bytes) {
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<uint8_t>(bytes[at]) != 0xff) return std::nullopt;
        uint8_t marker = static_cast<uint8_t>(bytes[at + 1]);
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // markers without a length
            at += 2;
            continue;
        }
        uint32_t length = bigEndian(bytes, at + 2, 2);
        if (length < 2) return std::nullopt;
        bool startOfFrame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (startOfFrame) {
            if (at + 9 > bytes.size()) return std::nullopt;
            return PictureSize{static_cast<int>(bigEndian(bytes, at + 7, 2)),
                               static_cast<int>(bigEndian(bytes, at + 5, 2))};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

// Checks the declared size against the side limit and the pixel budget.
bool pictureSizeAllowed(PictureSize size, std::string* error) {
    std::string declared = std::to_string(size.width) + "x" + std::to_string(size.height);
    if (size.width <= 0 || size.height <= 0) {
        setError(error, "declares an empty picture (" + declared + ")");
        return false;
    }
    if (size.width > Image::kMaxSide || size.height > Image::kMaxSide) {
        setError(error, "is " + declared + " pixels, more than " + std::to_string(Image::kMaxSide) +
                            " on a side; not decoded");
        return false;
    }
    uint64_t pixels = static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
    if (pixels > Image::pixelBudget()) {
        setError(error, "is " + declared + " pixels, more than the budget of " +
                            std::to_string(Image::pixelBudget()) + " pixels; not decoded");
        return false;
    }
    return true;
}

std::optional<PictureSize> probePictureSize(std::string_view bytes, std::string* error) {
    std::optional<PictureSize> size;
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8))
        size = probePng(bytes);
    else if (bytes.substr(0, 2) == std::string_view("\xff\xd8", 2))
        size = probeJpeg(bytes);
    else {
        setError(error, "not a PNG or JPEG picture");
        return std::nullopt;
    }
    if (!size) setError(error, "not a readable PNG or JPEG picture (no size in its header)");
    return size;
}

void Image::setPixelBudget(uint64_t pixels) {
    pixelBudgetValue = pixels;
}
uint64_t Image::pixelBudget() {
    return pixelBudgetValue;
}

namespace {

// Decoded pictures, and the renderer's copies of them, are large blocks made and freed at every
// chapter. glibc raises its mmap threshold after the first large block is freed, and from then
// on such blocks are carved from the heap, which it seldom gives back: the process keeps the
// memory of pictures long gone. A fixed threshold keeps every large block mapped on its own, so
// a freed picture leaves the process.
bool keepLargeBlocksMapped() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    return true;
}

}  // namespace

Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {
    static const bool mapped = keepLargeBlocksMapped();
    (void)mapped;
}

std::optional<Image> Image::decodePng(std::string_view bytes, PictureSize declared,
                                      std::string* error) {
    // Decoded by libpng straight into the picture's own buffer: a large picture is never held
    // twice while it decodes.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        setError(error, std::string("not a readable PNG or JPEG picture (") + png.message + ")");
        png_image_free(&png);
        return std::nullopt;
    }
    if (static_cast<int>(png.width) != declared.width ||
        static_cast<int>(png.height) != declared.height) {
        png_image_free(&png);
        setError(error, "decodes to another size than its header declares");
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    Image image(declared.width, declared.height);
    if (!png_image_finish_read(&png, nullptr, image.pixels_.data(), declared.width * 4, nullptr)) {
        setError(error, std::string("not a readable PNG or JPEG picture (") + png.message + ")");
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

std::optional<Image> Image::decode(std::string_view bytes, std::string* error) {
    if (bytes.empty() || bytes.size() > 0x7fffffff) {
        setError(error, bytes.empty() ? "no picture data" : "picture file too large");
        return std::nullopt;
    }
    auto declared = probePictureSize(bytes, error);
    if (!declared || !pictureSizeAllowed(*declared, error)) return std::nullopt;
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        if (auto image = decodePng(bytes, *declared, error)) return image;
        return std::nullopt;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded) {
        setError(error, std::string("not a readable PNG or JPEG picture (") + IMG_GetError() + ")");
        return std::nullopt;
    }
    if (decoded->w != declared->width || decoded->h != declared->height) {
        SDL_FreeSurface(decoded);
        setError(error, "decodes to another size than its header declares");
        return std::nullopt;
    }
    // Pixels of a plain format go straight into the picture's own buffer, so a large picture is
    // held twice while it decodes rather than three times. Palettes and colour keys take the
    // converting path, which turns them into alpha.
    if (!SDL_ISPIXELFORMAT_INDEXED(decoded->format->format) && !SDL_HasColorKey(decoded)) {
        Image image(decoded->w, decoded->h);
        SDL_LockSurface(decoded);
        const int converted = SDL_ConvertPixels(
            decoded->w, decoded->h, decoded->format->format, decoded->pixels, decoded->pitch,
            SDL_PIXELFORMAT_RGBA32, image.pixels_.data(), decoded->w * 4);
        SDL_UnlockSurface(decoded);
        SDL_FreeSurface(decoded);
        if (converted != 0) {
            setError(error, std::string("cannot convert the picture (") + SDL_GetError() + ")");
            return std::nullopt;
        }
        return image;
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

namespace {

// libpng reading from bytes in memory, reporting its errors into a string.
struct PngBytes {
    std::string_view bytes;
    size_t at = 0;
    std::string error;
};

void readPngBytes(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngBytes*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
}

void pngFailed(png_structp png, png_const_charp message) {
    static_cast<PngBytes*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void pngWarned(png_structp, png_const_charp) {}

bool inside(PixelRect region, int width, int height) {
    return region.x >= 0 && region.y >= 0 && region.width > 0 && region.height > 0 &&
           region.x <= width - region.width && region.y <= height - region.height;
}

}  // namespace

namespace {

// Reads the rows of a PNG whose header libpng has not read yet, down to `bottom`, copying the
// regions' pixels into `parts`. False when libpng reported an error; `interlaced` when the rows
// do not come one after the other (nothing is read then). Kept apart, with nothing but plain
// values, for the jump libpng makes on errors.
// Rows of the first part are reported to `progress` in bands of this many.
constexpr int kProgressRows = 64;

bool readPngRegions(png_structp png, png_infop info, uint8_t* row, size_t rowBytes, int bottom,
                    const PixelRect* regions, Image* parts, size_t count, bool* interlaced,
                    const Image::RowsDone* progress) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_read_info(png, info);
    *interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (*interlaced) return true;
    // Whatever the file stores becomes 8-bit RGBA, in sRGB as whole decodes give it.
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "cannot be read as 8-bit RGBA of its declared size");
    // A single part as wide as the picture takes its rows straight from the decoder.
    const bool straight = count == 1 && regions[0].x == 0 &&
                          static_cast<size_t>(regions[0].width) * 4 == rowBytes;
    for (int y = 0; y < bottom; ++y) {
        const PixelRect& first = regions[0];
        const bool inFirst = y >= first.y && y < first.y + first.height;
        uint8_t* into = straight && inFirst ? parts[0].data() + (y - first.y) * rowBytes : row;
        png_read_row(png, into, nullptr);
        for (size_t i = straight ? 1 : 0; i < count; ++i) {
            const PixelRect& r = regions[i];
            if (y < r.y || y >= r.y + r.height) continue;
            std::memcpy(parts[i].data() + static_cast<size_t>(y - r.y) * r.width * 4,
                        row + static_cast<size_t>(r.x) * 4, static_cast<size_t>(r.width) * 4);
        }
        const int done = y + 1 - first.y;
        if (progress && inFirst && (done % kProgressRows == 0 || done == first.height))
            (*progress)(parts[0].data(), done);
    }
    return true;
}

}  // namespace

std::optional<std::vector<Image>> Image::decodePngRows(std::string_view bytes,
                                                       const std::vector<PixelRect>& regions,
                                                       std::string* error,
                                                       const RowsDone* progress) {
    const auto declared = probePng(bytes);
    if (!declared) {
        setError(error, "not a readable PNG picture (no size in its header)");
        return std::nullopt;
    }
    PngBytes source{bytes, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngFailed, pngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        setError(error, "out of memory");
        return std::nullopt;
    }
    png_set_read_fn(png, &source, readPngBytes);
    std::vector<Image> parts;
    int bottom = 0;
    for (const PixelRect& region : regions) {
        parts.emplace_back(region.width, region.height);
        bottom = std::max(bottom, region.y + region.height);
    }
    std::vector<uint8_t> row(static_cast<size_t>(declared->width) * 4);
    bool interlaced = false;
    const bool read = readPngRegions(png, info, row.data(), row.size(), bottom, regions.data(),
                                     parts.data(), parts.size(), &interlaced, progress);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) {
        setError(error, "not a readable PNG picture (" + source.error + ")");
        return std::nullopt;
    }
    if (interlaced) {
        setError(error, {});
        return std::nullopt;
    }
    return parts;
}

std::optional<std::vector<Image>> Image::decodeParts(std::string_view bytes,
                                                     const std::vector<PixelRect>& regions,
                                                     std::string* error,
                                                     const RowsDone* progress) {
    auto declared = probePictureSize(bytes, error);
    if (!declared || !pictureSizeAllowed(*declared, error)) return std::nullopt;
    for (const PixelRect& region : regions) {
        if (!inside(region, declared->width, declared->height)) {
            setError(error, "has no part " + std::to_string(region.width) + "x" +
                                std::to_string(region.height) + " at " +
                                std::to_string(region.x) + "," + std::to_string(region.y));
            return std::nullopt;
        }
    }
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        std::string reason;
        auto parts = decodePngRows(bytes, regions, &reason, progress);
        if (parts || !reason.empty()) {
            if (!parts) setError(error, reason);
            return parts;
        }
    }
    auto whole = decode(bytes, error);
    if (!whole) return std::nullopt;
    std::vector<Image> parts;
    for (const PixelRect& region : regions) parts.push_back(whole->crop(region));
    return parts;
}

std::optional<Image> Image::load(const std::string& name, std::string* error) {
    auto bytes = ResourceFiles::instance().readBinary(name);
    if (!bytes) {
        setError(error, "not found");
        return std::nullopt;
    }
    return decode(*bytes, error);
}

std::vector<uint8_t> Image::takePixels() {
    width_ = height_ = 0;
    return std::exchange(pixels_, {});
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
