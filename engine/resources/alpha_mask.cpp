// Alpha masks: one bit per pixel, row after row.
#include "engine/resources/alpha_mask.h"

namespace engine {

// Bits run on without row padding, so a row may start inside a word; adding 63 rounds up, giving a
// 3x30 region (90 pixels) two words. A negative width or height counts as 0.
AlphaMask::AlphaMask(const Image& image, PixelRect region)
    : width_(region.width > 0 ? region.width : 0),
      height_(region.height > 0 ? region.height : 0),
      bits_((static_cast<size_t>(width_) * height_ + 63) / 64, 0) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if ((image.pixel(region.x + x, region.y + y) & 0xFF) < kOpaqueFrom) continue;
            const size_t bit = static_cast<size_t>(y) * width_ + x;
            bits_[bit / 64] |= uint64_t{1} << (bit % 64);
        }
    }
}

bool AlphaMask::opaque(int x, int y) const {
    // Without this check x == width_ would read the first pixel of the next row.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const size_t bit = static_cast<size_t>(y) * width_ + x;
    return (bits_[bit / 64] >> (bit % 64)) & 1;
}

}  // namespace engine
