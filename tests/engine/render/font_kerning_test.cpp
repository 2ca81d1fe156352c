// Kerning: a face with kerning data kerns its pairs; a face without it (the CJK faces) kerns
// every pair by nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/font_cache.h"
#include "render_test_support.h"

namespace engine {
namespace {

TEST(FontKerning, PairsKernOnlyInAFaceWithKerningData) {
    test::useTestResources({750, 1334});
    struct Case {
        std::string font;
        bool kerns;
    };
    const std::vector<Case> cases = {
        {"usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", true},  // a 'kern' table
        {test::kSans, false},                                      // none
    };
    for (const Case& c : cases) {
        Font* font = FontCache::instance().get(c.font, 40);
        ASSERT_NE(font, nullptr) << c.font;
        EXPECT_EQ(font->kerning(U'A', U'V') < 0, c.kerns) << c.font;
        EXPECT_EQ(font->kerning(U'T', U'o') < 0, c.kerns) << c.font;
        EXPECT_EQ(font->kerning(0, U'V'), 0) << c.font;
    }
}

}  // namespace
}  // namespace engine
