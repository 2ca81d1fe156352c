// ColorLayer: one solid quad over the content size.
#include "engine/render/color_layer.h"

#include <algorithm>

#include "engine/core/canvas.h"
#include "engine/core/stage.h"

namespace engine {

// Draws a single quad without a picture. Both create overloads lead to init, which splits the
// colour into the node's colour and opacity; draw then takes the tint and opacity from the draw
// context and carries the four corners through its world transform.
ColorLayer* ColorLayer::create(Color4 color) {
    return createAutoreleased<ColorLayer>(color, Stage::instance().designSize());
}

ColorLayer* ColorLayer::create(Color4 color, Size size) {
    return createAutoreleased<ColorLayer>(color, size);
}

bool ColorLayer::init(Color4 color, Size size) {
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize(size);
    setCascadesColor(false);
    return true;
}

void ColorLayer::draw(Canvas& canvas, const DrawContext& ctx) {
    const Size s = contentSize();
    if (s.width <= 0 || s.height <= 0) return;
    Quad q;
    q.corners[0] = ctx.world.apply({0, 0});
    q.corners[1] = ctx.world.apply({s.width, 0});
    q.corners[2] = ctx.world.apply({s.width, s.height});
    q.corners[3] = ctx.world.apply({0, s.height});
    // Adding 0.5 makes the cast round to nearest: opacity 0.5 gives 128. The clamp keeps the
    // result within a byte, as 1.0 gives 255.5, cut to 255.
    float a = std::clamp(ctx.opacity, 0.0f, 1.0f) * 255.0f + 0.5f;
    q.color = {ctx.tint.r, ctx.tint.g, ctx.tint.b, static_cast<uint8_t>(a)};
    canvas.drawQuads(nullptr, &q, 1);
}

}  // namespace engine
