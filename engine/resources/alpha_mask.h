// AlphaMask: one bit per pixel of a picture's region telling where it is at least half opaque,
// kept for hit tests after the decoded pixels themselves have been dropped (a 200x200 button
// costs 5 KB instead of 160 KB of RGBA).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/resources/image.h"

namespace engine {

class AlphaMask {
  public:
    static constexpr uint8_t kOpaqueFrom = 128;  // alpha at or above this counts as opaque

    AlphaMask() = default;
    // The mask of `region` of `image`, coordinates relative to the region's top-left corner;
    // parts of the region outside the image read as transparent.
    AlphaMask(const Image& image, PixelRect region);

    int width() const { return width_; }
    int height() const { return height_; }
    // Whether the pixel at (x, y) (y down) is opaque; outside the mask reads as transparent.
    bool opaque(int x, int y) const;
    size_t byteSize() const { return bits_.size() * sizeof(uint64_t); }

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint64_t> bits_;
};

}  // namespace engine
