// The sheet packer, the trimming bounds and the format-2 property list, read back with the
// engine's own sheet reader.
#include "tools/art/packer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/resources/sprite_sheet.h"
#include "tests/support/temp_folder.h"
#include "tools/art/pack_builder.h"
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

// The insets leave the box's left columns and top rows transparent: the box is what is left,
// down to the bottom edge, and trimming finds exactly that.
TEST(RectInsets, TheBoxStandsRightOfAndBelowTheTransparentMargins) {
    struct Case {
        int left, top;
    };
    for (const Case c : {Case{0, 0}, Case{40, 0}, Case{0, 48}, Case{40, 48}}) {
        art::FrameRecipe frame;
        frame.name = "btn.png";
        frame.width = 182;
        frame.height = 220;
        frame.style = art::Style::Rect;
        frame.leftInset = c.left;
        frame.topInset = c.top;
        frame.fill = {{255, 255, 255, 255}, {255, 255, 255, 255}};
        art::Painter painter(nullptr);
        art::SurfacePtr s = painter.paint(frame);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->w, 182);
        ASSERT_EQ(s->h, 220);
        EXPECT_EQ(art::opaqueBounds(static_cast<unsigned char*>(s->pixels), s->w, s->h, s->pitch),
                  (art::IntRect{c.left, c.top, 182 - c.left, 220 - c.top}))
            << c.left << "," << c.top;
    }
}

// A rect's caption margin keeps a long caption that far in from both ends of the bar, drawn as
// large as still fits between them; without one the caption comes close to the ends.
TEST(RectCaptionMargin, TheCaptionStaysBetweenTheMarginsAsLargeAsFits) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(HB_DEMO_PACK_DIR "/fonts/NotoSerifJP-Black.otf", 40);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    art::Painter painter(font);
    constexpr int kWidth = 690;
    for (const int margin : {-1, 0, 96, 200}) {
        SCOPED_TRACE(margin);
        art::FrameRecipe frame;
        frame.name = "img_webheader.png";
        frame.width = kWidth;
        frame.height = 110;
        frame.style = art::Style::Rect;
        frame.captionMargin = margin;
        frame.fill = {{255, 255, 255, 255}, {255, 255, 255, 255}};
        frame.ink = {0, 0, 0, 255};
        frame.caption = "https://search.example/";
        art::SurfacePtr s = painter.paint(frame);
        ASSERT_TRUE(s);
        // The caption's columns: every one holding a pixel darker than the white fill.
        int first = kWidth, last = -1;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const unsigned char*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                if ((row[x] & 0xffu) < 200) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        const int side = margin >= 0 ? margin : 8;  // the usual padding of a 110-high bar
        ASSERT_GE(last, first);
        EXPECT_GE(first, side);
        EXPECT_LT(last, kWidth - side);
        EXPECT_GT(last - first + 1, 0.85 * (kWidth - 2 * side));  // not shrunk further
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace

// An author's own pictures packed from a folder: every PNG becomes the frame of its file name,
// its transparent margins trimmed, and the engine reads the sheet back with the right offsets.
TEST(PictureFolder, PacksAnAuthorsPngFilesIntoOneSheet) {
    TempFolder scratch("hb_art_folder");
    const std::filesystem::path pictures = scratch.dir() / "drawn";
    std::filesystem::create_directories(pictures);
    art::SurfacePtr figure = art::makeSurface(40, 60);  // transparent but for a 10x20 block
    art::SurfacePtr backdrop = art::makeSurface(30, 20);
    ASSERT_TRUE(figure && backdrop);
    SDL_Rect block{5, 30, 10, 20};
    SDL_FillRect(figure.get(), &block, 0xff3060c0u);
    SDL_FillRect(backdrop.get(), nullptr, 0xff808080u);
    ASSERT_EQ(IMG_SavePNG(figure.get(), (pictures / "img_sil_mine.png").c_str()), 0);
    ASSERT_EQ(IMG_SavePNG(backdrop.get(), (pictures / "bg_mine.PNG").c_str()), 0);
    std::ofstream(pictures / "notes.txt") << "not a picture";

    art::BuildOptions options;
    options.resDirectory = (scratch.dir() / "res").string();
    EXPECT_EQ(art::packPictureFolder(pictures.string(), "novel_story_0021", options),
              std::vector<std::string>{});
    std::ifstream in(scratch.dir() / "res" / "novel_story_0021.plist");
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::SpriteSheet read = engine::parseSpriteSheet(xml);
    ASSERT_TRUE(read.readable);
    EXPECT_EQ(read.format, 2);
    EXPECT_EQ(read.textureName, "novel_story_0021.png");
    ASSERT_EQ(read.frames.size(), 2u);
    for (const engine::SheetFrame& frame : read.frames) {
        SCOPED_TRACE(frame.name);
        if (frame.name == "img_sil_mine.png") {
            EXPECT_EQ(frame.rect.width, 10);
            EXPECT_EQ(frame.rect.height, 20);
            EXPECT_FLOAT_EQ(frame.originalSize.width, 40);
            EXPECT_FLOAT_EQ(frame.originalSize.height, 60);
            // Block centre (10, 40) against the picture's centre (20, 30), y pointing up.
            EXPECT_FLOAT_EQ(frame.offset.x, -10);
            EXPECT_FLOAT_EQ(frame.offset.y, -10);
        } else {
            EXPECT_EQ(frame.name, "bg_mine.PNG");
            EXPECT_EQ(frame.rect.width, 30);
            EXPECT_EQ(frame.rect.height, 20);
        }
    }
    EXPECT_TRUE(std::filesystem::exists(scratch.dir() / "res" / "novel_story_0021.png"));

    EXPECT_EQ(
        art::packPictureFolder((scratch.dir() / "res" / "none").string(), "x", options).size(), 1u);
}
