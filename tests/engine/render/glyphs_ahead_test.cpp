// Glyphs ahead: the idle work leaves a text's font with everything its label asks for, and a
// font file that cannot open is reported, not fatal.
#include "engine/render/glyphs_ahead.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/stage.h"
#include "engine/render/font_cache.h"
#include "engine/render/label.h"
#include "engine/render/line_breaker.h"
#include "render_test_support.h"

namespace engine {
namespace {

class GlyphsAhead : public ::testing::Test {
  protected:
    void SetUp() override {
        test::useTestResources({750, 1334});
        Stage::instance().idleWork().clear();
        FontCache::instance().clear();
    }
    void TearDown() override { Stage::instance().idleWork().clear(); }
};

// True when laying out and drawing the text in that font makes nothing new.
bool allMade(Font& font, const std::u32string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (font.prepare(i == 0 ? 0 : text[i - 1], text[i])) return false;
    return true;
}

TEST_F(GlyphsAhead, TheIdleWorkMakesEveryGlyphAndPairOfTheTextInTheLabelsFont) {
    const std::string text = "ヒカルは時計塔の前で、もう一度だけ振り返った。";
    prepareGlyphsAhead(test::kSans, 19.6f, text);  // a label at 19.6 draws at 20 px
    Font* font = FontCache::instance().get(test::kSans, 20);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(allMade(*font, decodeUtf8(text)));  // queued, not made yet
    Stage::instance().idleWork().finishAll();
    EXPECT_TRUE(allMade(*font, decodeUtf8(text)));
    const size_t pages = font->pageCount();
    Retained<Label> label(Label::create(text, test::kSans, 19.6f, 200));
    EXPECT_EQ(font->pageCount(), pages);
    EXPECT_TRUE(allMade(*font, decodeUtf8(text)));
}

TEST_F(GlyphsAhead, AFontThatCannotOpenIsSkipped) {
    openFontAhead("fonts/no-such-font.otf");
    prepareGlyphsAhead("fonts/no-such-font.otf", 20, "あ");
    Stage::instance().idleWork().finishAll();
    EXPECT_TRUE(Stage::instance().idleWork().empty());
    EXPECT_FALSE(FontCache::instance().openFace("fonts/no-such-font.otf"));
    EXPECT_TRUE(FontCache::instance().openFace(test::kSans));
}

}  // namespace
}  // namespace engine
