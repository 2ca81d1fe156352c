// Decoding, pixel access and the clipping of crops and pastes; texture ids and versions.
#include "engine/resources/image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources/texture.h"
#include "tests/engine/resources/temp_tree.h"

namespace {

using engine::Image;
using engine::PixelRect;

const std::filesystem::path kFixtures = std::filesystem::path(HB_TEST_FIXTURES) / "resources";

TEST(Image, DecodesPngAndJpegAndRefusesOtherBytes) {
    auto png = Image::decode(hbtest::readFile(kFixtures / "packed_plain.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 26);
    EXPECT_EQ(png->height(), 13);
    EXPECT_EQ(png->byteSize(), 26u * 13u * 4u);
    auto jpeg = Image::decode(hbtest::readFile(kFixtures / "packed_jpeg.jpg"));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width(), 20);
    EXPECT_EQ(jpeg->pixel(0, 0) & 0xff, 0xffu);  // opaque
    for (std::string bytes : {std::string(), std::string("GIF89a"), std::string("\x89PNG\r\n", 6),
                              hbtest::readFile(kFixtures / "packed_plain.png").substr(0, 60)}) {
        std::string error;
        EXPECT_FALSE(Image::decode(bytes, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Image, PixelsCropsAndPastesClipToTheImage) {
    Image image(4, 3);
    EXPECT_EQ(image.pixel(1, 1), 0u);
    image.setPixel(1, 2, 0x11223344);
    image.setPixel(9, 9, 0xffffffff);  // dropped
    EXPECT_EQ(image.pixel(1, 2), 0x11223344u);
    EXPECT_EQ(image.data()[(2 * 4 + 1) * 4], 0x11);  // bytes are R, G, B, A
    EXPECT_EQ(image.pixel(-1, 0), 0u);

    Image part = image.crop(PixelRect{1, 1, 10, 10});
    EXPECT_EQ(part.width(), 3);
    EXPECT_EQ(part.height(), 2);
    EXPECT_EQ(part.pixel(0, 1), 0x11223344u);
    EXPECT_TRUE(image.crop(PixelRect{5, 5, 2, 2}).empty());

    Image target(2, 2);
    target.paste(image, -1, -1);  // shifts (1,2) to (0,1)
    EXPECT_EQ(target.pixel(0, 1), 0x11223344u);
    target.paste(image, 5, 5);  // wholly outside: nothing
    EXPECT_TRUE(Image(-3, 2).empty());
}

TEST(Texture, IdsAreUniqueAndVersionsRiseOnReplace) {
    auto a = engine::Texture::create(Image(2, 2), "a");
    auto b = engine::Texture::create(Image(2, 2), "b");
    EXPECT_NE(a->id(), b->id());
    EXPECT_LT(a->id(), uint64_t{1} << 63);
    uint64_t before = a->version();
    a->replaceImage(Image(3, 1));
    EXPECT_GT(a->version(), before);
    auto source = a->pixelSource();
    EXPECT_EQ(source.id, a->id());
    EXPECT_EQ(source.version, a->version());
    EXPECT_EQ(source.width, 3);
    EXPECT_EQ(source.rgba, a->image().data());
    EXPECT_EQ(engine::Texture::load("no-such-file.png"), nullptr);
}

}  // namespace
