// Image: decoded RGBA8 pixels (rows top to bottom, straight alpha) with their size. Decoding of
// PNG and JPEG file bytes goes through SDL2_image; a blank image is fully transparent. The size a
// file declares in its header is checked before anything is decoded: at most 16384 pixels a side
// and at most the pixel budget in all, so a tiny file claiming a huge picture costs nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A rectangle of whole pixels, y down from the top-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// The size a PNG or JPEG file declares in its header, read without decoding.
struct PictureSize {
    int width = 0, height = 0;
};
// Reads the declared size; nullopt (with a reason) when the bytes are not a PNG or JPEG whose
// header names a size.
std::optional<PictureSize> probePictureSize(std::string_view bytes, std::string* error = nullptr);
// Whether a declared size is within the side limit and the pixel budget of Image (below); false
// with a reason when it is not.
bool pictureSizeAllowed(PictureSize size, std::string* error = nullptr);

class Image {
  public:
    static constexpr int kMaxSide = 16384;
    // The most pixels (width times height) one decoded picture may have; pictures above it are
    // refused before decoding. The default is 64 Mi pixels (256 MiB of RGBA).
    static constexpr uint64_t kDefaultPixelBudget = uint64_t{1} << 26;
    static void setPixelBudget(uint64_t pixels);
    static uint64_t pixelBudget();

    Image() = default;
    Image(int width, int height);  // transparent black; negative sizes count as 0

    // Decodes PNG or JPEG bytes; nullopt (and a reason in *error if given) when they are not a
    // picture SDL_image can read or declare a size beyond the limits above.
    static std::optional<Image> decode(std::string_view bytes, std::string* error = nullptr);
    // The parts of the picture at `regions` (each inside it), in that order. A PNG is read row by
    // row down to the lowest region only, keeping nothing but the regions' pixels, so the large
    // frames of a sheet can be had without the whole sheet in memory; a JPEG or an interlaced
    // PNG is decoded whole and cut. nullopt (with a reason) as for decode, and when a region lies
    // outside the picture.
    // `progress`, when given, is told as each band of rows of the first part is finished (where
    // that part's pixels lie and how many rows from its top are done), so a reader may take them
    // while the rest is decoded; PNGs read row by row only.
    using RowsDone = std::function<void(const uint8_t* pixels, int rows)>;
    static std::optional<std::vector<Image>> decodeParts(std::string_view bytes,
                                                         const std::vector<PixelRect>& regions,
                                                         std::string* error = nullptr,
                                                         const RowsDone* progress = nullptr);
    // Reads and decodes a resource file found through the search paths.
    static std::optional<Image> load(const std::string& name, std::string* error = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }
    size_t byteSize() const { return pixels_.size(); }
    // Moves the pixel bytes out, leaving an empty image.
    std::vector<uint8_t> takePixels();

    // One pixel as 0xRRGGBBAA; outside the image reads as 0 and writes are dropped.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t rgba);

    // The part of the image inside `area` (clipped to the image).
    Image crop(PixelRect area) const;
    // Copies `source` with its top-left corner at (x, y), clipped; replaces pixels (no blending).
    void paste(const Image& source, int x, int y);

    bool operator==(const Image&) const = default;

  private:
    static std::optional<Image> decodePng(std::string_view bytes, PictureSize declared,
                                          std::string* error);
    // nullopt with an empty reason when the PNG's rows do not come one after the other.
    static std::optional<std::vector<Image>> decodePngRows(std::string_view bytes,
                                                           const std::vector<PixelRect>& regions,
                                                           std::string* error,
                                                           const RowsDone* progress);

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
