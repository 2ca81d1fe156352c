// The veil's text must stand out from what is right around its letters by at least 4.5:1 on
// every veil colour, and for the see-through veils over every story background of the demo
// pack: the veil with its text is drawn over the background, and for each fully lit letter pixel
// the darkest pixel two pixels away is compared with it (a plain white text on the orange veil
// reaches only 2.9:1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/offscreen_canvas.h"
#include "engine/render/sprite.h"
#include "veil_fixture.h"

namespace veil_test {
namespace {

const std::filesystem::path kRecipe =
    std::filesystem::path(HB_TEST_FIXTURES) / "../../content/demo/art/frames.tsv";

struct Background {
    std::string sheet;  // without ".plist"
    std::string frame;
};

// The story backgrounds of the demo pack, from its art recipe: full phone-screen pictures named
// bg_ on the story sheets.
std::vector<Background> storyBackgrounds() {
    std::vector<Background> out;
    std::ifstream in(kRecipe);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string sheet, frame, size;
        std::getline(cells, sheet, '\t');
        std::getline(cells, frame, '\t');
        std::getline(cells, size, '\t');
        if (sheet.rfind("novel_story_", 0) == 0 && frame.rfind("bg_", 0) == 0 && size == "690x1226")
            out.push_back({sheet, frame});
    }
    return out;
}

double channel(uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const engine::CapturedImage& image, int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]);
}

// Within `box` (pixels, y down): for every fully lit letter pixel, the contrast with the darkest
// pixel two pixels away; the tenth percentile of them, so that nine in ten letter pixels reach
// it. 0 when the box holds no lit pixel.
double letterContrast(const engine::CapturedImage& image, engine::PixelRect box) {
    std::vector<double> ratios;
    const int x1 = std::min(image.width - 2, box.x + box.width);
    const int y1 = std::min(image.height - 2, box.y + box.height);
    for (int y = std::max(2, box.y); y < y1; ++y) {
        for (int x = std::max(2, box.x); x < x1; ++x) {
            const double lit = luminance(image, x, y);
            if (lit < 0.85) continue;
            double darkest = lit;
            for (int dy = -2; dy <= 2; dy += 2)
                for (int dx = -2; dx <= 2; dx += 2)
                    darkest = std::min(darkest, luminance(image, x + dx, y + dy));
            ratios.push_back((lit + 0.05) / (darkest + 0.05));
        }
    }
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 10];
}

class VeilContrast : public VeilTest {
  protected:
    // The letter contrast of a veil of `kind` over the background, its text whole.
    double contrastOver(const Background& background, ActionId kind) {
        Utils::loadUpSpriteFrameCached(background.sheet + ".plist");
        engine::Node* play = engine::Node::create();
        story()->addChild(play);
        Layer_Mask* veil =
            Layer_Mask::create("時計塔の鐘が、十年ぶりに鳴った。", kind, "", nullptr);
        engine::Sprite* stage = engine::Sprite::create(background.frame);
        EXPECT_NE(veil, nullptr);
        EXPECT_NE(stage, nullptr) << background.frame;
        if (veil == nullptr || stage == nullptr) return 0;
        stage->setPosition(veil->screenOrigin +
                           engine::Vec2{veil->screenSize.width / 2, veil->screenSize.height / 2});
        play->addChild(stage, 0);
        play->addChild(veil, 7);
        harness().advanceFrames(1);
        Utils::getInstance().stopActionText();  // as the first tap does
        harness().advanceFrames(1);

        engine::Label* text = veil->textLabel();
        const engine::Rect box = text->nodeToWorld().boundsOf(text->contentSize());
        const float height = harness().options().viewPixels.height;
        engine::CapturedImage shot;
        EXPECT_TRUE(harness().capture(shot));
        play->removeFromParent();
        Utils::removeSpriteFrameCached(background.sheet + ".plist");
        return letterContrast(
            shot, {static_cast<int>(box.minX()), static_cast<int>(height - box.maxY()),
                   static_cast<int>(box.size.width), static_cast<int>(box.size.height)});
    }
};

TEST_F(VeilContrast, TextStandsOutOnEveryVeilOverEveryStoryBackground) {
    const std::vector<Background> backgrounds = storyBackgrounds();
    ASSERT_GE(backgrounds.size(), 10u) << "no story backgrounds read from " << kRecipe;
    // Opaque veils hide the background: one is enough. See-through ones go over every one.
    const std::vector<ActionId> opaque = {
        ActionId::MaskNarration,     ActionId::MaskNarrationPink,  ActionId::MaskNarrationOrange,
        ActionId::MaskNarrationBlue, ActionId::MaskNarrationGreen, ActionId::MaskNarrationPurple};
    const std::vector<ActionId> seeThrough = {ActionId::MaskText,       ActionId::MaskTextPink,
                                              ActionId::MaskTextOrange, ActionId::MaskTextBlue,
                                              ActionId::MaskTextGreen,  ActionId::MaskTextPurple};
    double lowest = 100;
    for (ActionId kind : opaque) {
        SCOPED_TRACE(static_cast<int>(kind));
        const double contrast = contrastOver(backgrounds.front(), kind);
        EXPECT_GE(contrast, 4.5);
        lowest = std::min(lowest, contrast);
    }
    for (ActionId kind : seeThrough) {
        for (const Background& background : backgrounds) {
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " over " + background.frame);
            const double contrast = contrastOver(background, kind);
            EXPECT_GE(contrast, 4.5);
            lowest = std::min(lowest, contrast);
        }
    }
    RecordProperty("lowest_contrast_x100", static_cast<int>(lowest * 100));
}

}  // namespace
}  // namespace veil_test
