// Shared set-up of the widget tests.
#include "widget_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/touch.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/image.h"
#include "engine/resources/resource_files.h"
#include "engine/resources/sprite_frame.h"
#include "engine/resources/texture.h"
#include "engine/widgets/emitter_definition.h"

namespace engine::test {

// Builds the ground a widget test stands on and judges its screenshots. The fixture's constructor
// sets the resource paths before an empty scene runs, and its destructor empties the process-wide
// frame cache that addSolidFrame() fills. The touch helpers turn design points into view points,
// queue the event and run frames to deliver it. Screenshots are compared channel by channel, or
// written over the reference when asked.
void addSolidFrame(const std::string& name, int width, int height, uint32_t rgba) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, rgba);
    FrameCache::instance().addFrame(
        SpriteFrame::wholeTexture(name, Texture::create(std::move(image), name)));
}

WidgetTest::WidgetTest(HarnessOptions options) : harness(options) {
    auto& files = ResourceFiles::instance();
    files.setRoot("/");
    files.setSearchPaths({kWidgetFixtures, "/usr/share/fonts/opentype/noto"});
    forgetEmitterDefinitions();
    scene = Node::create();
    scene->setContentSize({750, 1334});
    harness.runScene(scene);
}

WidgetTest::~WidgetTest() {
    FrameCache::instance().clear();
}

// down(), move() and up() all pass 0 as the touch's number, so a sequence of them acts as one
// finger.
void WidgetTest::down(Vec2 at, int frames) {
    harness.stage().queueTouchDown(0, harness.stage().designToView(at));
    harness.advanceFrames(frames);
}

void WidgetTest::move(Vec2 at, int frames) {
    harness.stage().queueTouchMove(0, harness.stage().designToView(at));
    harness.advanceFrames(frames);
}

void WidgetTest::up(Vec2 at, int frames) {
    harness.stage().queueTouchUp(0, harness.stage().designToView(at));
    harness.advanceFrames(frames);
}

void WidgetTest::listenBeneath() {
    TouchHandler* h = TouchHandler::create();
    h->began = [this](Touch&) {
        beneath.push_back("began");
        // Claiming the touch here is what lets the moved and ended calls follow.
        return true;
    };
    h->moved = [this](Touch&) { beneath.push_back("moved"); };
    h->ended = [this](Touch&) { beneath.push_back("ended"); };
    harness.stage().touches().attachFixed(h, 100);
}

::testing::AssertionResult matchesWidgetReference(const std::string& produced,
                                                  const std::string& name, int tolerance) {
    const std::string reference = kWidgetFixtures + "/" + name + ".png";
    auto read = [](const std::string& path) {
        // A file that cannot be opened gives an empty string here; the checks after decoding
        // report it.
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    // A value starting with 1 turns this on; nothing is compared then, so the result is a success
    // whatever the picture shows.
    if (const char* update = std::getenv("HB_UPDATE_REFERENCES"); update && *update == '1') {
        std::filesystem::copy_file(produced, reference,
                                   std::filesystem::copy_options::overwrite_existing);
        return ::testing::AssertionSuccess();
    }
    auto got = Image::decode(read(produced));
    auto want = Image::decode(read(reference));
    if (!got) return ::testing::AssertionFailure() << "cannot read " << produced;
    if (!want)
        return ::testing::AssertionFailure()
               << "no reference " << reference << "; produced " << produced
               << " (run with HB_UPDATE_REFERENCES=1 to create it)";
    // Must come before the loops, which use the produced picture's size to index both.
    if (got->width() != want->width() || got->height() != want->height())
        return ::testing::AssertionFailure() << name << ": size differs; produced " << produced;
    int bad = 0;
    for (int y = 0; y < got->height(); ++y) {
        for (int x = 0; x < got->width(); ++x) {
            const uint32_t a = got->pixel(x, y), b = want->pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                // The channels become signed first, so that 10 - 12 is -2 and not a huge unsigned
                // number. With a tolerance of 8, 100 against 108 passes and 100 against 109
                // counts.
                const int d =
                    static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
                if (std::abs(d) > tolerance) {
                    ++bad;
                    // Leaves the channel loop, so a pixel counts once however many of its channels
                    // differ.
                    break;
                }
            }
        }
    }
    if (bad > 0)
        return ::testing::AssertionFailure() << name << ": " << bad << " pixels differ from "
                                             << reference << "; produced " << produced;
    return ::testing::AssertionSuccess();
}

}  // namespace engine::test
