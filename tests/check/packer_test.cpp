// The sheet packer, the trimming bounds and the format-2 property list, read back with the
// engine's own sheet reader.
#include "tools/art/packer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/resources/sprite_sheet.h"
#include "tools/art/painter.h"
#include "tools/art/plist_writer.h"

namespace {

// Holds the packer to its layout rules, then sends a packed sheet through the property list writer
// and the engine's parser, so that the two must agree on names, sizes and offsets. Frames made
// with this helper are untrimmed: the trimmed rectangle is the whole picture. The trimming and
// nine-patch tests probe single pixels of small surfaces instead. The tests share no state and can
// run in any order.
art::PackItem item(const std::string& name, int w, int h) {
    return {name, w, h, {0, 0, w, h}};
}

// True when the gap is smaller than `padding` on both axes. A gap of exactly `padding` passes:
// with padding 1, a box ending at 10 and one starting at 11 do not overlap.
bool overlap(const art::IntRect& a, const art::IntRect& b, int padding) {
    return a.x < b.x + b.w + padding && b.x < a.x + a.w + padding && a.y < b.y + b.h + padding &&
           b.y < a.y + a.h + padding;
}

TEST(SheetPacker, PlacesEveryFrameInsideTheSheetWithoutOverlap) {
    std::vector<art::PackItem> items;
    for (int i = 0; i < 40; ++i) {
        items.push_back(item("f" + std::to_string(i), 20 + (i * 37) % 300, 10 + (i * 53) % 250));
    }
    // Wider than the 1024 passed below, so the sheet has to grow.
    items.push_back(item("wide", 1500, 40));
    art::PackedSheet sheet;
    ASSERT_TRUE(art::packShelves(items, sheet, 1024));
    ASSERT_EQ(sheet.frames.size(), items.size());
    EXPECT_GE(sheet.width, 1500);
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const art::IntRect& p = sheet.frames[i].place;
        // Frames must come back in input order wherever they were placed; the checks here pair
        // them by index.
        EXPECT_EQ(sheet.frames[i].item.name, items[i].name);
        EXPECT_EQ(p.w, items[i].trimmed.w);
        EXPECT_GE(p.x, art::kFramePadding);
        EXPECT_GE(p.y, art::kFramePadding);
        EXPECT_LE(p.x + p.w + art::kFramePadding, sheet.width);
        EXPECT_LE(p.y + p.h + art::kFramePadding, sheet.height);
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(overlap(p, sheet.frames[j].place, art::kFramePadding - 1))
                << items[i].name << " and " << items[j].name;
        }
    }
}

TEST(SheetPacker, WidensTheSheetBeforeGivingUpAndRefusesWhatCannotFit) {
    // Leaving padding aside, 2048 holds two across, so seven need four rows, 4904 high. 4096 holds
    // five across, so two rows of 2452 are enough.
    std::vector<art::PackItem> seven(7, item("full", 690, 1226));
    art::PackedSheet sheet;
    ASSERT_TRUE(art::packShelves(seven, sheet));  // too tall at 2048 wide, fits at 4096
    EXPECT_LE(sheet.width, art::kMaxSheetSide);
    EXPECT_LE(sheet.height, art::kMaxSheetSide);

    // Five across still means four rows, 4904 high, even at the greater width.
    std::vector<art::PackItem> tooMany(20, item("full", 690, 1226));
    EXPECT_FALSE(art::packShelves(tooMany, sheet));
    EXPECT_FALSE(art::packShelves({item("huge", 5000, 10)}, sheet));
}

TEST(SheetPacker, OpaqueBoundsFindTheVisiblePart) {
    art::SurfacePtr s = art::makeSurface(20, 10);
    ASSERT_TRUE(s);
    auto* pixels = static_cast<uint32_t*>(s->pixels);
    // The pitch is in bytes and a row may be padded, so the step between rows is taken from it and
    // not from the width.
    const int stride = s->pitch / 4;
    // With nothing visible the result is one pixel at the centre, 20/2 and 10/2, not an empty
    // rectangle.
    EXPECT_EQ(art::opaqueBounds(static_cast<unsigned char*>(s->pixels), 20, 10, s->pitch),
              (art::IntRect{10, 5, 1, 1}));
    // An alpha of 1 already counts as visible. Both end pixels are included: columns 3 to 15 make
    // 13, rows 2 to 7 make 6.
    pixels[2 * stride + 3] = 0x01000000u;
    pixels[7 * stride + 15] = 0xff000000u;
    EXPECT_EQ(art::opaqueBounds(static_cast<unsigned char*>(s->pixels), 20, 10, s->pitch),
              (art::IntRect{3, 2, 13, 6}));
}

TEST(SheetPlist, EngineReadsBackFramesOffsetsAndTexture) {
    art::PackedSheet sheet;
    // The ampersand has to be escaped in the XML and come back unchanged.
    art::PackItem trimmed{"img_sil_a&b.png", 100, 200, {10, 20, 60, 150}};
    ASSERT_TRUE(art::packShelves({item("bg.png", 50, 40), trimmed}, sheet));
    engine::SpriteSheet read = engine::parseSpriteSheet(art::sheetPlist(sheet, "novel_x.png"));
    ASSERT_TRUE(read.readable);
    EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    EXPECT_EQ(read.format, 2);
    EXPECT_EQ(read.textureName, "novel_x.png");
    ASSERT_EQ(read.frames.size(), 2u);
    const engine::SheetFrame* sil = nullptr;
    for (const auto& f : read.frames) {
        if (f.name == "img_sil_a&b.png") sil = &f;
    }
    ASSERT_NE(sil, nullptr);
    EXPECT_FALSE(sil->rotated);
    EXPECT_EQ(sil->rect.width, 60);
    EXPECT_EQ(sil->rect.height, 150);
    EXPECT_EQ(sil->rect.x, sheet.frames[1].place.x);
    // Trimmed centre (40, 95) against the untrimmed centre (50, 100), y pointing up.
    EXPECT_FLOAT_EQ(sil->offset.x, -10);
    // 100 - 95: the trimmed part's centre is higher than the picture's, which is positive with y
    // pointing up.
    EXPECT_FLOAT_EQ(sil->offset.y, 5);
    EXPECT_FLOAT_EQ(sil->originalSize.width, 100);
    EXPECT_FLOAT_EQ(sil->originalSize.height, 200);
}

TEST(NinePatch, GuidesMarkTheStretchableMiddleOnly) {
    art::FrameRecipe frame;
    frame.name = "bubble.9.png";
    frame.width = 40;
    frame.height = 30;
    frame.style = art::Style::NinePatch;
    frame.param = 8;
    frame.fill = {{255, 255, 255, 255}, {255, 255, 255, 255}};
    art::Painter painter(nullptr);
    art::SurfacePtr s = painter.paint(frame);
    ASSERT_TRUE(s);
    // 40 and 30 plus one guide pixel on each side.
    ASSERT_EQ(s->w, 42);
    ASSERT_EQ(s->h, 32);
    auto at = [&](int x, int y) { return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x]; };
    const uint32_t black = 0xff000000u;
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(5, 0), 0u);            // inside the corner: not stretched
    EXPECT_EQ(at(21, 0), black);        // middle of the top edge
    EXPECT_EQ(at(0, 16), black);        // middle of the left edge
    // In a nine-patch the top and left guides mark what stretches, the right and bottom ones where
    // content goes.
    EXPECT_EQ(at(41, 16), black);       // content area on the right edge
    EXPECT_EQ(at(21, 31), black);       // and on the bottom edge
    EXPECT_EQ(at(21, 16) >> 24, 255u);  // the body is drawn inside the guides
}

}  // namespace
