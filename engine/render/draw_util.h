// Small helpers shared by the render nodes: the colour a node's pixels are multiplied by.
#pragma once

#include <algorithm>

#include "engine/core/geometry.h"
#include "engine/core/node.h"

namespace engine {

// Tint and effective opacity of a draw context as a quad colour.
inline Color4 quadColor(const DrawContext& ctx) {
    float a = std::clamp(ctx.opacity, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {ctx.tint.r, ctx.tint.g, ctx.tint.b, static_cast<uint8_t>(a)};
}

}  // namespace engine
