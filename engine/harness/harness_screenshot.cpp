// Harness::screenshot: draws the running scene into an offscreen canvas of the view's pixel size
// (design space mapped by exact fit), with the stage's overlays over it, and writes it as a PNG.
// Time does not advance.
#include <cstdio>

#include "engine/harness/harness.h"
#include "engine/render/offscreen_canvas.h"

namespace engine {

bool Harness::screenshot(const std::string& path) {
    const int width = static_cast<int>(options_.viewPixels.width);
    const int height = static_cast<int>(options_.viewPixels.height);
    auto canvas = OffscreenCanvas::create(width, height, Stage::instance().designSize());
    if (!canvas) return false;
    canvas->beginFrame({0, 0, 0, 255});
    if (Node* root = scene()) root->visit(*canvas, DrawContext{});
    Stage::instance().drawOverlays(*canvas);
    canvas->endFrame();
    return canvas->savePng(path);
}

}  // namespace engine
