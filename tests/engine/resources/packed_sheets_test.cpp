// Sheets written by a third-party texture packer (see tools/sheets): every frame cut out upright
// must equal the picture it was packed from, including rotated and trimmed ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/resources/frame_cache.h"
#include "engine/resources/image.h"
#include "engine/resources/resource_files.h"

namespace {

namespace fs = std::filesystem;
using engine::FrameCache;
using engine::Image;
using engine::ResourceFiles;

// HB_TEST_FIXTURES has to be defined by the build as a string. The path serves twice: as the
// resource root and as the place where the source pictures are listed on disk.
const fs::path kFixtures = fs::path(HB_TEST_FIXTURES) / "resources";

// `sheet` has no extension because it is used in three ways: with ".plist" added, as a folder
// under "sources", and as the test's name suffix. GoogleTest therefore limits it to letters,
// digits and underscores.
struct Packed {
    const char* sheet;
    int tolerance;  // per channel; lossy JPEG textures differ slightly
};

// GoogleTest finds this by argument-dependent lookup and prints the sheet name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const Packed& packed, std::ostream* out) {
    *out << packed.sheet;
}

// ResourceFiles::instance() is shared by the whole process, so SetUp points it at the fixtures and
// TearDown puts the root back to "." for tests that run later.
class PackedSheets : public ::testing::TestWithParam<Packed> {
  protected:
    void SetUp() override {
        ResourceFiles::instance().setRoot(kFixtures.string());
        ResourceFiles::instance().setSearchPaths({});
        cache.setProblemSink([this](const std::string& line) { problems.push_back(line); });
    }
    void TearDown() override { ResourceFiles::instance().setRoot("."); }

    FrameCache cache;
    std::vector<std::string> problems;
};

// Walks the size of `a` only, so the caller must first make sure both pictures are equally large.
// For 0x102030ff against 0x102830ff the channels differ by 0, 0, 8 and 0, and the result is 8.
int largestDifference(const Image& a, const Image& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
            // Fully transparent pixels may carry any colour.
            if ((p & 0xff) == 0 && (q & 0xff) == 0) continue;
            for (int shift = 0; shift < 32; shift += 8) {
                // Both channels become int before the subtraction; as unsigned values, 3 - 5 would
                // wrap round to a huge number.
                int d =
                    static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff);
                worst = std::max(worst, std::abs(d));
            }
        }
    }
    return worst;
}

TEST_P(PackedSheets, EveryFrameMatchesItsSourcePicture) {
    const Packed packed = GetParam();
    const std::string sheet = std::string(packed.sheet) + ".plist";
    ASSERT_TRUE(cache.addSheet(sheet));
    // The message is only evaluated when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();

    const fs::path sources = kFixtures / "sources" / packed.sheet;
    size_t compared = 0;
    for (const auto& file : fs::recursive_directory_iterator(sources)) {
        if (!file.is_regular_file()) continue;
        // The path below the sheet's folder, with forward slashes, is the frame's name:
        // "sources/packed_mixed/ui/bar_tall.png" gives "ui/bar_tall.png".
        const std::string name = fs::relative(file.path(), sources).generic_string();
        SCOPED_TRACE(name);
        auto source = Image::load(("sources/" + std::string(packed.sheet) + "/" + name));
        ASSERT_TRUE(source);
        auto frame = cache.find(name);
        ASSERT_TRUE(frame);
        Image upright = frame->extractUpright();
        ASSERT_EQ(upright.width(), source->width());
        ASSERT_EQ(upright.height(), source->height());
        EXPECT_LE(largestDifference(upright, *source), packed.tolerance);
        ++compared;
    }
    // Every source picture was found above, so an equal count shows that the cache holds no frame
    // without a source.
    EXPECT_EQ(compared, cache.frameCount());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PackedSheets,
                         ::testing::Values(Packed{"packed_mixed", 0}, Packed{"packed_plain", 0},
                                           Packed{"packed_jpeg", 12}),
                         [](const auto& info) { return std::string(info.param.sheet); });

// A plain test on the parameterised fixture: it has no parameter, so GetParam() must not be called
// here.
TEST_F(PackedSheets, TheMixedSheetHoldsRotatedTrimmedAndFractionalFrames) {
    ASSERT_TRUE(cache.addSheet("packed_mixed.plist"));
    std::set<std::string> kinds;
    for (const char* name : {"ui/bar_tall.png", "ui/icon_trim_odd.png", "chars/silhouette_a.png",
                             "chars/silhouette_b.png", "ui/icon_trim_even.png"}) {
        auto frame = cache.find(name);
        ASSERT_TRUE(frame) << name;
        if (frame->rotated()) kinds.insert("rotated");
        if (frame->rect().width < frame->originalSize().width) kinds.insert("trimmed");
        // The cast drops the fraction: 0.5 becomes 0 and differs, while 2.0 stays equal.
        if (frame->offset().x != static_cast<int>(frame->offset().x)) kinds.insert("fractional");
        // Needs its own entry, since "rotated" and "trimmed" could each have come from a different
        // frame.
        if (frame->rotated() && frame->rect().width < frame->originalSize().width)
            kinds.insert("rotated and trimmed");
    }
    EXPECT_EQ(kinds,
              (std::set<std::string>{"rotated", "trimmed", "fractional", "rotated and trimmed"}));
}

// The corners handed to the renderer must sample the same pixels extractUpright copies.
TEST_F(PackedSheets, UprightTexelsSampleWhatExtractionCopies) {
    ASSERT_TRUE(cache.addSheet("packed_mixed.plist"));
    for (const char* name : {"ui/bar_tall.png", "chars/silhouette_a.png", "bg_plain.png"}) {
        SCOPED_TRACE(name);
        auto frame = cache.find(name);
        ASSERT_TRUE(frame);
        engine::Vec2 t[4];
        frame->uprightTexels(t);  // bottom-left, bottom-right, top-right, top-left
        const Image upright = frame->extractUpright();
        const auto place = frame->placementInOriginal();
        const Image& texture = frame->texture()->image();
        for (int v = 0; v < place.height; ++v) {
            for (int u = 0; u < place.width; ++u) {
                float s = (u + 0.5f) / place.width, r = (v + 0.5f) / place.height;
                // Starts at the top-left corner and moves along the top edge by s and down the
                // left edge by r. A rotated frame needs no special case because its corners
                // already carry the turn. The added half aims at pixel centres: with a width of 4,
                // u = 0 gives s = 0.125, half a texel in, so the cast cannot land on a neighbour.
                engine::Vec2 p = t[3] + (t[2] - t[3]) * s + (t[0] - t[3]) * r;
                ASSERT_EQ(texture.pixel(static_cast<int>(p.x), static_cast<int>(p.y)),
                          upright.pixel(place.x + u, place.y + v))
                    << u << "," << v;
            }
        }
    }
}

}  // namespace
