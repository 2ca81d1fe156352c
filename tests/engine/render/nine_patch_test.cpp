// Nine-patch border parsing: marks become insets, the border is stripped, unmarked axes and
// plain pictures are sliced in thirds.
#include "engine/render/nine_patch.h"

#include <gtest/gtest.h>

#include "engine/render/nine_slice_sprite.h"
#include "render_test_support.h"

namespace engine {
namespace {

constexpr uint32_t kMark = 0x000000FF, kRed = 0xFF0000FF;

// A (w+2)x(h+2) nine-patch filled red inside, marked on the top row from x0 to x1 and on the
// left column from y0 to y1 (picture coordinates; -1 for no marks).
Image marked(int w, int h, int x0, int x1, int y0, int y1) {
    Image img(w + 2, h + 2);
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) img.setPixel(x, y, kRed);
    for (int x = x0; x >= 0 && x <= x1; ++x) img.setPixel(x + 1, 0, kMark);
    for (int y = y0; y >= 0 && y <= y1; ++y) img.setPixel(0, y + 1, kMark);
    return img;
}

TEST(NinePatch, ReadsTheMarkedStretchArea) {
    struct Case {
        const char* what;
        Image image;
        Insets want;
    } cases[] = {
        {"both axes marked", marked(10, 8, 3, 5, 2, 4), {3, 2, 4, 3}},
        {"one marked column and row", marked(9, 9, 4, 4, 0, 0), {4, 0, 4, 8}},
        {"no marks: thirds", marked(9, 6, -1, -1, -1, -1), {3, 2, 3, 2}},
        {"only the top row marked", marked(9, 6, 1, 7, -1, -1), {1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto parsed = parseNinePatch(c.image);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->insets, c.want);
        EXPECT_EQ(parsed->picture.width(), c.image.width() - 2);
        EXPECT_EQ(parsed->picture.height(), c.image.height() - 2);
        EXPECT_EQ(parsed->picture.pixel(0, 0), kRed);  // the border is gone
    }
    EXPECT_FALSE(parseNinePatch(Image(2, 5)));
}

TEST(NinePatch, FileNamesDecideHowAPictureIsSliced) {
    test::useTestResources({120, 200});
    EXPECT_TRUE(isNinePatchName("bg_message_chat_me.9.png"));
    EXPECT_FALSE(isNinePatchName("bg_message.png"));
    EXPECT_FALSE(isNinePatchName(".9.png"));

    Retained<NineSliceSprite> bubble(NineSliceSprite::create("bubble.9.png"));
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->insets(), (Insets{3, 2, 4, 3}));
    EXPECT_EQ(bubble->pictureSize(), (Size{12, 10}));
    EXPECT_EQ(bubble->contentSize(), (Size{12, 10}));
    Retained<NineSliceSprite> grid(NineSliceSprite::create("plain_grid.png"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->insets(), (Insets{3, 3, 3, 3}));
    EXPECT_EQ(NineSliceSprite::create("missing.9.png"), nullptr);
}

}  // namespace
}  // namespace engine
