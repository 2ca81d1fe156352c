// Halo cells: a label's halo drawn from the font's halo cells (each glyph's halo blended once)
// looks as the halo drawn copy by copy does, whether the label draws whole or letter by letter,
// wherever it sits on the pixel grid and at any scale; it follows the label's text, font, halo,
// scale and place when they change, stays off letters not yet revealed, and a reveal makes no
// new cells frame after frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/font_cache.h"
#include "engine/render/label.h"
#include "render_test_support.h"

namespace engine {
namespace {

constexpr Color4 kBackdrop{200, 190, 170, 255};  // light, so a dark halo shows in full
constexpr Color4 kHalo{24, 16, 12, 150};
constexpr float kFontSize = 30;
const std::string kText = "鐘の音、聞こえた？\n旧校舎";

struct Difference {
    int worst = 0;      // the largest difference of one channel
    double mean = 0;    // the mean of each pixel's largest channel difference
};

Difference compare(const CapturedImage& a, const CapturedImage& b) {
    Difference d;
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return {255, 255};
    double sum = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(a.rgba[i + c] - b.rgba[i + c]));
        d.worst = std::max(d.worst, worst);
        sum += worst;
    }
    d.mean = sum / static_cast<double>(a.rgba.size() / 4);
    return d;
}

Label* haloLabel(const std::string& text) {
    Label* label = Label::create(text, test::kSans, kFontSize, 300);
    label->setShadow(kHalo, 3);
    label->setPosition(160, 60);
    return label;
}

// Draws the label alone on the backdrop, its halo from cells or copy by copy.
CapturedImage draw(Label* label, bool cells, int width = 320) {
    Label::setHaloCells(cells);
    Retained<Node> root(Node::create());
    root->addChild(label);
    CapturedImage image = test::renderTree(root.get(), width, width * 120 / 320, {320, 120},
                                           kBackdrop);
    label->removeFromParent();
    Label::setHaloCells(true);
    return image;
}

class HaloCellTest : public ::testing::Test {
  protected:
    void SetUp() override { test::useTestResources({320, 120}); }
    Label* make(const std::string& text = kText) {
        Label* label = haloLabel(text);
        keep.push_back(label);
        return label;
    }
    std::vector<Retained<Label>> keep;
};

TEST_F(HaloCellTest, LooksAsTheCopiesDo) {
    struct Case {
        const char* what;
        Vec2 shift;      // from whole pixels
        float scale;     // the label's own
        bool letters;    // drawn letter by letter, as during and after a reveal
        int width;       // pixels of the canvas showing the 320x120 design
        int worst;       // the largest channel difference allowed
        double mean;     // the mean difference allowed
    };
    // On the canvas's own scale only rounding tells the two apart. Scaled, the copies land on
    // whole pixels of the target while a cell's copies lie at their fractional shifts: close
    // (the difference cannot be seen), not the same.
    const Case cases[] = {
        {"whole, on whole pixels", {0, 0}, 1, false, 320, 8, 0.5},
        {"letter by letter", {0, 0}, 1, true, 320, 8, 0.5},
        {"half a pixel off on both axes", {0.5f, 0.5f}, 1, true, 320, 8, 0.5},
        {"a quarter and three quarters off", {0.25f, 0.75f}, 1, false, 320, 8, 0.5},
        {"scaled by the label", {0, 0}, 1.5f, true, 320, 64, 3.0},
        {"scaled by the canvas", {0, 0}, 1, false, 480, 64, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label* label = make();
        label->setPosition(label->position() + c.shift);
        label->setScale(c.scale);
        if (c.letters) label->letter(0);
        const Difference d = compare(draw(label, true, c.width), draw(label, false, c.width));
        EXPECT_LE(d.worst, c.worst);
        EXPECT_LE(d.mean, c.mean);
    }
}

// A label changed after it has drawn draws as a fresh label made that way, and as the copies
// of its new halo would: no cell of the old text, font, halo, scale or place stands in.
TEST_F(HaloCellTest, FollowsChangesToTheLabel) {
    struct Case {
        const char* what;
        bool letters;
        std::function<void(Label*)> change;
        int worst = 8;  // against the copies (scaled, resampled differently: see above)
        double mean = 0.5;
    };
    const Case cases[] = {
        {"new text", false, [](Label* l) { l->setText("時計塔の灯り"); }},
        {"new text, letter by letter", true, [](Label* l) { l->setText("時計塔の灯り"); }},
        {"another halo colour", true, [](Label* l) { l->setShadow({120, 0, 0, 150}, 3); }},
        {"a fainter halo", false, [](Label* l) { l->setShadow({24, 16, 12, 60}, 3); }},
        {"a wider halo", true, [](Label* l) { l->setShadow(kHalo, 5); }},
        {"no halo", false, [](Label* l) { l->setShadow(kHalo, 0); }},
        {"a larger font", false, [](Label* l) { l->setFont(test::kSans, 36); }},
        {"moved half a pixel", false, [](Label* l) { l->setPosition(160.5f, 60.5f); }},
        {"scaled", true, [](Label* l) { l->setScale(1.5f); }, 64, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label* changed = make();
        if (c.letters) changed->letter(0);
        draw(changed, true);
        c.change(changed);
        if (c.letters) changed->letter(0);  // a new text makes new letters
        Label* fresh = make();
        c.change(fresh);
        if (c.letters) fresh->letter(0);
        const CapturedImage shown = draw(changed, true);
        EXPECT_EQ(compare(shown, draw(fresh, true)).worst, 0);
        const Difference copies = compare(shown, draw(fresh, false));
        EXPECT_LE(copies.worst, c.worst);
        EXPECT_LE(copies.mean, c.mean);
    }
}

// Mid-reveal: the letters not yet shown have no halo, the one fading in has its own halo faded
// with it (as the copies give it), the ones shown have theirs.
TEST_F(HaloCellTest, RevealShowsHalosOfShownLettersOnly) {
    Label* label = make("鐘鐘鐘鐘鐘");
    label->setPosition(20 + label->contentSize().width / 2, 60);
    for (int i = 0; i < label->letterCount(); ++i)
        label->letter(i)->setOpacity(i < 2 ? 255 : i == 2 ? 110 : 0);
    const CapturedImage cells = draw(label, true);
    const Difference d = compare(cells, draw(label, false));
    EXPECT_LE(d.worst, 8);
    // Right of the fading letter (three cells of 30 from x = 20, and the halo's reach) lies only
    // the backdrop.
    int marked = 0;
    for (int y = 0; y < cells.height; ++y) {
        for (int x = 20 + 3 * 30 + 4; x < cells.width; ++x)
            marked += test::pixelAt(cells, x, y) != 0xC8BEAAFFu;
    }
    EXPECT_EQ(marked, 0);
}

// Every cell a label needs is made on its first frame: the frames of a reveal that follow leave
// the atlas pages as they are, so the canvas uploads none of them again.
TEST_F(HaloCellTest, RevealMakesNoCellsFrameAfterFrame) {
    Label* label = Label::create("霧雨の夜に", test::kSans, 27, 300);
    keep.push_back(label);
    label->setShadow(kHalo, 2.5f);  // a radius no other test uses: every cell is new here
    label->setPosition(160, 60);
    for (int i = 0; i < label->letterCount(); ++i) label->letter(i)->setOpacity(0);
    Font* font = FontCache::instance().get(test::kSans, 27);
    ASSERT_NE(font, nullptr);
    Retained<Node> root(Node::create());
    root->addChild(label);
    auto canvas = OffscreenCanvas::create(320, 120, {320, 120});
    const auto frame = [&] {
        canvas->beginFrame(kBackdrop);
        root->visit(*canvas, DrawContext{});
        canvas->endFrame();
    };
    const auto versions = [&] {
        std::vector<uint64_t> out;
        for (size_t i = 0; i < font->pageCount(); ++i)
            out.push_back(font->page(static_cast<int>(i)).version);
        return out;
    };
    frame();
    const std::vector<uint64_t> first = versions();
    for (int i = 0; i < label->letterCount(); ++i) {
        label->letter(i)->setOpacity(255);
        frame();
        EXPECT_EQ(versions(), first) << "after letter " << i;
    }
}

}  // namespace
}  // namespace engine
