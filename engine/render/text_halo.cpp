// TextHalo: the directions of a halo's glyph copies, where they land, and their blend into one
// picture.
#include "engine/render/text_halo.h"

#include <algorithm>
#include <cmath>

namespace engine {

const std::vector<Vec2>& haloDirections() {
    static const std::vector<Vec2> directions = [] {
        std::vector<Vec2> out;
        for (float reach : {1.0f, 0.5f}) {
            for (int i = 0; i < 8; ++i) {
                const float angle = static_cast<float>(i) * 3.14159265f / 4.0f;
                out.push_back({std::cos(angle) * reach, std::sin(angle) * reach});
            }
        }
        return out;
    }();
    return directions;
}

HaloSpread haloSpread(float radius, Vec2 corner) {
    // Where the target puts a position: cut towards zero, but a position whole but for rounding
    // (cos 90° is not quite 0) where it is meant to be.
    const auto land = [](float at) {
        const float nearest = std::round(at);
        return std::abs(at - nearest) < 1e-3f ? nearest : std::trunc(at);
    };
    HaloSpread spread;
    const auto& directions = haloDirections();
    const Vec2 glyph{land(corner.x), land(corner.y)};
    for (size_t k = 0; k < spread.x.size(); ++k) {
        const Vec2 shift = directions[k] * radius;  // pixel y grows downwards
        spread.x[k] = land(corner.x + shift.x) - glyph.x;
        spread.y[k] = land(corner.y - shift.y) - glyph.y;
    }
    return spread;
}

HaloSpread smoothHaloSpread(float radius) {
    HaloSpread spread;
    spread.smooth = true;
    const auto& directions = haloDirections();
    for (size_t k = 0; k < spread.x.size(); ++k) {
        spread.x[k] = directions[k].x * radius;
        spread.y[k] = -directions[k].y * radius;
    }
    return spread;
}

HaloPicture composeHalo(const uint8_t* rgba, size_t stride, int width, int height,
                        const HaloSpread& spread, uint8_t alpha) {
    HaloPicture out;
    if (!rgba || width <= 0 || height <= 0 || alpha == 0) return out;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (size_t k = 0; k < spread.x.size(); ++k) {
        minX = std::min(minX, spread.x[k]);
        maxX = std::max(maxX, spread.x[k]);
        minY = std::min(minY, spread.y[k]);
        maxY = std::max(maxY, spread.y[k]);
    }
    out.left = static_cast<int>(std::floor(minX));
    out.top = static_cast<int>(std::floor(minY));
    out.width = width + static_cast<int>(std::ceil(maxX)) - out.left;
    out.height = height + static_cast<int>(std::ceil(maxY)) - out.top;
    // What shows through after every copy: each one lets (1 - its alpha) of what lies beneath
    // through, so the halo's own alpha is one minus the product.
    std::vector<float> through(static_cast<size_t>(out.width) * out.height, 1.0f);
    std::vector<float> copy;  // one copy's coverage, for copies off whole pixels
    const float perCopy = static_cast<float>(alpha) / (255.0f * 255.0f);
    for (size_t k = 0; k < spread.x.size(); ++k) {
        const Vec2 o{spread.x[k], spread.y[k]};
        const float fx = o.x - std::floor(o.x), fy = o.y - std::floor(o.y);
        const int ox = static_cast<int>(std::floor(o.x)) - out.left;
        const int oy = static_cast<int>(std::floor(o.y)) - out.top;
        if (fx == 0 && fy == 0) {  // on whole pixels: each texel covers one pixel
            for (int y = 0; y < height; ++y) {
                const uint8_t* texel = rgba + static_cast<size_t>(y) * stride + 3;
                float* row = &through[static_cast<size_t>(y + oy) * out.width + ox];
                for (int x = 0; x < width; ++x, texel += 4) {
                    if (*texel != 0) row[x] *= 1.0f - static_cast<float>(*texel) * perCopy;
                }
            }
            continue;
        }
        // The copy's coverage on the cell's pixels: a fractional shift spreads each texel over
        // the four pixels it straddles, as filtering would.
        copy.assign(through.size(), 0.0f);
        const float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        for (int y = 0; y < height; ++y) {
            const uint8_t* texel = rgba + static_cast<size_t>(y) * stride + 3;
            float* row = &copy[static_cast<size_t>(y + oy) * out.width + ox];
            for (int x = 0; x < width; ++x, texel += 4) {
                if (*texel == 0) continue;
                const float coverage = static_cast<float>(*texel);
                row[x] += coverage * weights[0];
                if (fx > 0) row[x + 1] += coverage * weights[1];
                if (fy > 0) row[x + out.width] += coverage * weights[2];
                if (fx > 0 && fy > 0) row[x + out.width + 1] += coverage * weights[3];
            }
        }
        for (size_t i = 0; i < copy.size(); ++i) {
            if (copy[i] > 0) through[i] *= 1.0f - std::min(copy[i], 255.0f) * perCopy;
        }
    }
    out.alpha.resize(through.size());
    for (size_t i = 0; i < through.size(); ++i)
        out.alpha[i] = static_cast<uint8_t>(std::lround((1.0f - through[i]) * 255.0f));
    return out;
}

}  // namespace engine
