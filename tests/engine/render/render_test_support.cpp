// Shared set-up of the render tests.
#include "render_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/stage.h"
#include "engine/resources/image.h"
#include "engine/resources/resource_files.h"

namespace engine::test {

// The settings go into shared singletons, so they outlast the test that made them; a test that
// needs another size calls this again. The root is "/" because the font folder is an absolute
// system path outside the fixtures.
void useTestResources(Size design) {
    auto& files = ResourceFiles::instance();
    files.setRoot("/");
    files.setSearchPaths(
        {kFixtures + "/render", kFixtures + "/resources", "/usr/share/fonts/opentype/noto"});
    Stage::instance().setViewSize(design);
    Stage::instance().setDesignResolution(design);
}

// Visits the tree with a fresh DrawContext, so nothing is inherited from a parent of the root. The
// pixels are read only after endFrame. If no canvas can be created, the result is a default
// CapturedImage.
CapturedImage renderTree(Node* root, int width, int height, Size design, Color4 clear) {
    auto canvas = OffscreenCanvas::create(width, height, design);
    if (!canvas) return {};
    canvas->beginFrame(clear);
    root->visit(*canvas, DrawContext{});
    canvas->endFrame();
    return canvas->readPixels();
}

// Points outside the image read as 0, which differs from opaque black (0x000000FF).
uint32_t pixelAt(const CapturedImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    // Four bytes per pixel, rows from the top: in a 120 wide image, (10, 2) starts at byte (2 *
    // 120 + 10) * 4 = 1000. The cast keeps the product out of int arithmetic.
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    // Widening to uint32_t first keeps a red of 128 or more from being shifted into the sign bit
    // of an int.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

::testing::AssertionResult matchesReference(const CapturedImage& image, const std::string& name,
                                            int tolerance) {
    const std::string reference = kFixtures + "/render/" + name + ".png";
    // Only the first character counts: unset, empty or "0" goes on to compare. In update mode
    // nothing is compared.
    if (const char* update = std::getenv("HB_UPDATE_REFERENCES"); update && *update == '1') {
        if (!writePng(image, reference))
            return ::testing::AssertionFailure() << "cannot write " << reference;
        return ::testing::AssertionSuccess() << "reference written: " << reference;
    }
    // The picture is written before any check, so each failure message below can name it.
    const std::string outDir = std::string(HB_BUILD_DIR) + "/render-shots";
    std::filesystem::create_directories(outDir);
    const std::string produced = outDir + "/" + name + ".png";
    writePng(image, produced);

    // A file that cannot be opened is not caught here; it just leaves no bytes for the decoder.
    std::ifstream in(reference, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    auto expected = Image::decode(bytes.str(), &error);
    if (!expected) {
        return ::testing::AssertionFailure()
               << "no reference " << reference << " (" << error << "); produced " << produced
               << " — run with HB_UPDATE_REFERENCES=1 to create it";
    }
    // The loop below uses one offset for both buffers, so the sizes must match first.
    if (expected->width() != image.width || expected->height() != image.height) {
        return ::testing::AssertionFailure()
               << name << ": size " << image.width << "x" << image.height << ", reference "
               << expected->width() << "x" << expected->height() << "; produced " << produced;
    }
    int bad = 0, worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* a = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            const uint8_t* b = expected->data() + (static_cast<size_t>(y) * image.width + x) * 4;
            int diff = 0;
            // The worst channel decides, alpha included: differences of 5, 10, 0 and 0 give 10,
            // over a tolerance of 8.
            for (int c = 0; c < 4; ++c) diff = std::max(diff, std::abs(a[c] - b[c]));
            if (diff > tolerance) {
                // True for the first bad pixel only, in row order from the top.
                if (bad++ == 0) firstX = x, firstY = y;
                worst = std::max(worst, diff);
            }
        }
    }
    if (bad > 0) {
        return ::testing::AssertionFailure()
               << name << ": " << bad << " pixels differ by more than " << tolerance << " (worst "
               << worst << ", first at " << firstX << "," << firstY << "); produced " << produced
               << ", reference " << reference;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine::test
