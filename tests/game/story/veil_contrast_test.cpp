// The veil's text must stand out from what is right around its letters by at least 4.5:1 on
// every veil colour, and for the see-through veils over every story background of the demo
// pack: the veil with its text is drawn over the background, and for each fully lit letter pixel
// the darkest pixel two pixels away is compared with it (a plain white text on the orange veil
// reaches only 2.9:1). Under the high-contrast option the halo is solid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/offscreen_canvas.h"
#include "engine/render/sprite.h"
#include "game/state/AccessSettings.h"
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

// What a lit letter pixel is compared with: the darkest pixel two pixels away, or the mean of
// the unlit pixels (the halo and the veil) three pixels away, which shows how solid the halo is.
enum class Ground { DarkestNear, HaloMean };

// Within `box` (pixels, y down): for every fully lit letter pixel, the contrast with its ground;
// the tenth percentile of them, so that nine in ten letter pixels reach it. 0 when the box holds
// no lit pixel.
double letterContrast(const engine::CapturedImage& image, engine::PixelRect box, Ground ground) {
    constexpr double kUnlit = 0.3;  // darker than this is no part of a letter
    const int reach = ground == Ground::DarkestNear ? 2 : 3;
    std::vector<double> ratios;
    const int x1 = std::min(image.width - reach, box.x + box.width);
    const int y1 = std::min(image.height - reach, box.y + box.height);
    for (int y = std::max(reach, box.y); y < y1; ++y) {
        for (int x = std::max(reach, box.x); x < x1; ++x) {
            const double lit = luminance(image, x, y);
            if (lit < 0.85) continue;
            double darkest = lit, unlitSum = 0;
            int unlit = 0;
            for (int dy = -reach; dy <= reach; dy += reach) {
                for (int dx = -reach; dx <= reach; dx += reach) {
                    const double around = luminance(image, x + dx, y + dy);
                    darkest = std::min(darkest, around);
                    if (around < kUnlit) unlitSum += around, ++unlit;
                }
            }
            if (ground == Ground::HaloMean && unlit == 0) continue;  // inside a stroke
            const double under = ground == Ground::DarkestNear ? darkest : unlitSum / unlit;
            ratios.push_back((lit + 0.05) / (under + 0.05));
        }
    }
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 10];
}

struct VeilCase {
    Background background;
    ActionId kind;
};

// Every veil kind but the picture: the opaque ones hide the background, so one is enough; the
// see-through ones go over every one.
std::vector<VeilCase> veilCases(const std::vector<Background>& backgrounds) {
    std::vector<VeilCase> cases;
    for (ActionId kind :
         {ActionId::MaskNarration, ActionId::MaskNarrationPink, ActionId::MaskNarrationOrange,
          ActionId::MaskNarrationBlue, ActionId::MaskNarrationGreen, ActionId::MaskNarrationPurple})
        cases.push_back({backgrounds.front(), kind});
    for (ActionId kind : {ActionId::MaskText, ActionId::MaskTextPink, ActionId::MaskTextOrange,
                          ActionId::MaskTextBlue, ActionId::MaskTextGreen, ActionId::MaskTextPurple})
        for (const Background& background : backgrounds) cases.push_back({background, kind});
    return cases;
}

class VeilContrast : public VeilTest {
  protected:
    // The letter contrast of a veil of `kind` over the background, its text whole.
    double contrastOver(const Background& background, ActionId kind,
                        Ground ground = Ground::DarkestNear) {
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
                   static_cast<int>(box.size.width), static_cast<int>(box.size.height)},
            ground);
    }
};

TEST_F(VeilContrast, TextStandsOutOnEveryVeilOverEveryStoryBackground) {
    const std::vector<Background> backgrounds = storyBackgrounds();
    ASSERT_GE(backgrounds.size(), 10u) << "no story backgrounds read from " << kRecipe;
    double lowest = 100;
    for (const VeilCase& c : veilCases(backgrounds)) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " over " + c.background.frame);
        const double contrast = contrastOver(c.background, c.kind);
        EXPECT_GE(contrast, 4.5);
        lowest = std::min(lowest, contrast);
    }
    RecordProperty("lowest_contrast_x100", static_cast<int>(lowest * 100));
}

// The high-contrast option makes the halo solid: against what lies around the letters the text
// stands out at least 10:1 on every veil over every background, where without the option the
// coloured and see-through veils fall below that.
TEST_F(VeilContrast, HighContrastMakesTheHaloAroundTheLettersSolidOnEveryVeil) {
    const std::vector<Background> backgrounds = storyBackgrounds();
    ASSERT_GE(backgrounds.size(), 10u);
    double lowestPlain = 100, lowestHigh = 100;
    for (const VeilCase& c : veilCases(backgrounds)) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " over " + c.background.frame);
        access_options::setHighContrast(false);
        lowestPlain = std::min(lowestPlain, contrastOver(c.background, c.kind, Ground::HaloMean));
        access_options::setHighContrast(true);
        const double high = contrastOver(c.background, c.kind, Ground::HaloMean);
        EXPECT_GE(high, 10.0);
        lowestHigh = std::min(lowestHigh, high);
    }
    EXPECT_LT(lowestPlain, 10.0);
    RecordProperty("lowest_plain_x100", static_cast<int>(lowestPlain * 100));
    RecordProperty("lowest_high_contrast_x100", static_cast<int>(lowestHigh * 100));
}

}  // namespace
}  // namespace veil_test
