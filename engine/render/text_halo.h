// TextHalo: the soft halo a label may draw under its letters. It is made of copies of each
// glyph in the halo's colour: eight directions at the full radius and eight at half of it, so
// it is densest against the strokes and fades outwards. Drawn copy by copy that is sixteen
// blended glyphs a letter; composeHalo blends the same copies once into one picture of the
// glyph's halo (its coverage), which then draws as a single quad with the same result.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

// The directions of the copies (unit length, then half), in design space (y up).
const std::vector<Vec2>& haloDirections();

// Where each copy of a glyph lands against the glyph, in pixels of the glyph (x right, y down).
// A target that draws the glyph at its own size cuts each picture's position to a whole pixel
// (towards zero), so there the copies land on whole pixels that depend on where the glyph itself
// lands: a copy moved 2.1 pixels right lands 2 pixels right of a glyph at x = 10 and 3 of one at
// 10.9. A target that scales the glyph filters it, and there the copies lie at their fractional
// shifts (`smooth`). Spreads whose copies land alike compare equal.
struct HaloSpread {
    std::array<float, 16> x{}, y{};  // copy by copy
    bool smooth = false;
    auto operator<=>(const HaloSpread&) const = default;
};
// For a glyph whose top-left corner lands on `corner` (target pixels) at its own size.
HaloSpread haloSpread(float radius, Vec2 corner);
HaloSpread smoothHaloSpread(float radius);

// A glyph's halo as coverage: `width` x `height` alpha values, rows top to bottom, whose
// top-left pixel lies `left` pixels right of and `top` pixels below the glyph's own (both <= 0).
struct HaloPicture {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<uint8_t> alpha;
};

// Blends the copies of a glyph (`rgba`: RGBA8 pixels, `stride` bytes a row, coverage in alpha),
// each at `alpha` (0-255), as blending them one by one over the target would.
HaloPicture composeHalo(const uint8_t* rgba, size_t stride, int width, int height,
                        const HaloSpread& spread, uint8_t alpha);

}  // namespace engine
