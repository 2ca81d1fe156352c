// Nine-patch pictures: a ".9.png" carries a 1-pixel border whose black pixels (top row, left
// column) mark the stretchable middle; the border is stripped and the marks become insets.
// Other pictures are sliced at one third of each side.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/canvas.h"
#include "engine/resources/image.h"

namespace engine {

class SpriteFrame;

// Widths of the fixed borders in pixels of the picture.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const Insets&) const = default;
};

struct NinePatchPicture {
    Image picture;  // without the marker border
    Insets insets;
    PixelSource source() const;
    uint64_t id = 0;  // the canvas's id for `picture`
};

// Reads the border of a nine-patch image. An axis without marks is sliced in thirds. Nullopt
// for images smaller than 3x3 pixels.
std::optional<NinePatchPicture> parseNinePatch(const Image& withBorder);
// One third of each side.
Insets thirdsOf(int width, int height);
// Whether a picture name is that of a nine-patch file ("name.9.png").
bool isNinePatchName(const std::string& name);

// The upright picture of a frame ready for nine-slicing (stripped and marked when the frame's
// name is a nine-patch name), shared between sprites of the same frame.
std::shared_ptr<const NinePatchPicture> ninePatchOf(const SpriteFrame& frame);
// The frame's pixels upright at the untrimmed size, shared likewise. Sprites draw rotated frames
// from it: texture sampling of a quarter-turned picture is not exact on every renderer.
std::shared_ptr<const NinePatchPicture> uprightPictureOf(const SpriteFrame& frame);

}  // namespace engine
