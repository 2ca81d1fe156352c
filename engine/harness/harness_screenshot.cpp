// Harness::screenshot: draws the running scene into an offscreen canvas of the view's pixel size
// (design space mapped by exact fit), with the stage's overlays over it, and writes it as a PNG,
// or keeps it (Harness::capture).
// Time does not advance.
#include <cstdio>

#include "engine/harness/harness.h"
#include "engine/render/offscreen_canvas.h"

namespace engine {

namespace {

std::unique_ptr<OffscreenCanvas> drawScene(const HarnessOptions& options, Node* root) {
    const int width = static_cast<int>(options.viewPixels.width);
    const int height = static_cast<int>(options.viewPixels.height);
    auto canvas = OffscreenCanvas::create(width, height, Stage::instance().designSize());
    if (!canvas) return nullptr;
    canvas->setKeepsUploadsForOwners(false);  // this canvas goes with the one picture
    canvas->beginFrame({0, 0, 0, 255});
    if (root) root->visit(*canvas, DrawContext{});
    Stage::instance().drawOverlays(*canvas);
    canvas->endFrame();
    return canvas;
}

}  // namespace

bool Harness::screenshot(const std::string& path) {
    auto canvas = drawScene(options_, scene());
    return canvas && canvas->savePng(path);
}

bool Harness::capture(CapturedImage& into) {
    auto canvas = drawScene(options_, scene());
    if (!canvas) return false;
    into = canvas->readPixels();
    return true;
}

}  // namespace engine
