// Decoding, pixel access and the clipping of crops and pastes; texture ids and versions.
#include "engine/resources/image.h"

#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/texture.h"
#include "tests/engine/resources/temp_tree.h"

namespace {

using engine::Image;
using engine::PixelRect;

// Checks picture decoding, the size probe and pixel operations, on fixture files and on bytes
// built in memory. pngHeader and jpegHeader declare a size without holding pixels, which lets the
// size limits be tested without huge files, while pngOf encodes known pixels through libpng for
// the comparison of partial with whole decoding. The pixel budget is static state of Image, so the
// test that changes it has to set the default again. The last test follows a texture's id and
// version into the pixel source it hands out.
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
    // The lowest byte of a packed pixel is alpha. JPEG stores none, so the decoder has to fill it
    // in.
    EXPECT_EQ(jpeg->pixel(0, 0) & 0xff, 0xffu);  // opaque
    // No bytes, another format, a PNG signature cut short, and a real PNG cut at 60 bytes, past
    // its signature and header chunk but before its end.
    for (std::string bytes : {std::string(), std::string("GIF89a"), std::string("\x89PNG\r\n", 6),
                              hbtest::readFile(kFixtures / "packed_plain.png").substr(0, 60)}) {
        // Made anew for each input, so a message left from the one before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(Image::decode(bytes, &error));
        EXPECT_FALSE(error.empty());
    }
}

// A PNG of only its signature and header chunk, declaring `width` by `height` (no pixel data).
std::string pngHeader(uint32_t width, uint32_t height) {
    // The explicit 16 keeps the zero bytes inside the literal. The width then starts at byte 16
    // and the height at byte 20.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers with the highest byte first: 65535 becomes 00 00 ff ff.
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
    return bytes + std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');  // CRC unchecked
}

// A JPEG of the start-of-image marker, a comment segment and a baseline frame header.
std::string jpegHeader(uint16_t width, uint16_t height) {
    // The comment segment's length of 4 counts its own two bytes and "hi". A reader has to skip by
    // that length to reach the frame header behind it.
    std::string bytes("\xff\xd8\xff\xfe\0\x04hi\xff\xc0\0\x11\x08", 13);
    // A JPEG frame header gives the height before the width, the reverse of PNG.
    for (uint16_t value : {height, width}) {
        bytes += static_cast<char>(value >> 8);
        bytes += static_cast<char>(value & 0xff);
    }
    // Filler for the rest of the frame header: it declares 17 bytes, of which the length,
    // precision and sizes take 7.
    return bytes + std::string(12, '\x01');
}

// The probe only reports what the header declares. Sides of 65535 and 40000 pass here although
// decoding refuses anything over 16384.
TEST(Image, HeaderProbeReadsTheDeclaredSize) {
    struct Case {
        const char* what;
        std::string bytes;
        int width, height;  // width 0: no size
    };
    // The cut PNG keeps 20 bytes, which is the width without the height, so half a size must count
    // as none.
    const Case cases[] = {
        {"png fixture", hbtest::readFile(kFixtures / "packed_plain.png"), 26, 13},
        {"jpeg fixture", hbtest::readFile(kFixtures / "packed_jpeg.jpg"), 20, 48},
        {"png header", pngHeader(65535, 7), 65535, 7},
        {"jpeg header", jpegHeader(300, 40000), 300, 40000},
        {"png cut inside its header", pngHeader(5, 5).substr(0, 20), 0, 0},
        {"jpeg without a frame header", std::string("\xff\xd8\xff\xfe\0\x04hi", 8), 0, 0},
        {"gif", "GIF89a\x01\0\x01\0", 0, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto size = engine::probePictureSize(c.bytes, &error);
        if (c.width == 0) {
            EXPECT_FALSE(size) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
            continue;
        }
        // Stops the test here if there is no size, since the next lines read through it.
        ASSERT_TRUE(size) << c.what << ": " << error;
        EXPECT_EQ(size->width, c.width) << c.what;
        EXPECT_EQ(size->height, c.height) << c.what;
    }
}

// Two limits apply, one on each side and one on the pixels in all. 65535x65535 breaks both and is
// reported for its side; 16384x16384 just fits by side but has 268435456 pixels, four times the
// default budget.
TEST(Image, PicturesBeyondTheLimitsAreRefusedFromTheirHeader) {
    struct Case {
        const char* what;
        std::string bytes;
        uint64_t budget;
        // The whole message. It starts with the verb so that a caller can put the picture's name
        // in front, as the frame cache does.
        const char* message;
    };
    const std::string plain = hbtest::readFile(kFixtures / "packed_plain.png");  // 26x13
    const Case cases[] = {
        {"65535 a side, header only", pngHeader(65535, 65535), Image::kDefaultPixelBudget,
         "is 65535x65535 pixels, more than 16384 on a side; not decoded"},
        {"one side too long", pngHeader(16385, 1), Image::kDefaultPixelBudget,
         "is 16385x1 pixels, more than 16384 on a side; not decoded"},
        {"jpeg too tall", jpegHeader(8, 20000), Image::kDefaultPixelBudget,
         "is 8x20000 pixels, more than 16384 on a side; not decoded"},
        {"sides fit, the whole does not", pngHeader(16384, 16384), Image::kDefaultPixelBudget,
         "is 16384x16384 pixels, more than the budget of 67108864 pixels; not decoded"},
        {"a real picture over a small budget", plain, 337,
         "is 26x13 pixels, more than the budget of 337 pixels; not decoded"},
        {"empty", pngHeader(0, 10), Image::kDefaultPixelBudget, "declares an empty picture (0x10)"},
    };
    for (const Case& c : cases) {
        Image::setPixelBudget(c.budget);
        std::string error;
        // EXPECT rather than ASSERT: a failing case must not leave the test before the default
        // budget is set again.
        EXPECT_FALSE(Image::decode(c.bytes, &error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
    // The budget is inclusive: 26 x 13 = 338 pixels pass at 338 and were refused at 337 above.
    Image::setPixelBudget(338);  // exactly the picture's pixels
    EXPECT_TRUE(Image::decode(plain));
    Image::setPixelBudget(Image::kDefaultPixelBudget);
}

TEST(Image, PixelsCropsAndPastesClipToTheImage) {
    Image image(4, 3);
    EXPECT_EQ(image.pixel(1, 1), 0u);
    image.setPixel(1, 2, 0x11223344);
    image.setPixel(9, 9, 0xffffffff);  // dropped
    EXPECT_EQ(image.pixel(1, 2), 0x11223344u);
    // Row 2 of a 4-wide image, column 1, is pixel 9, so its bytes start at 36. Red is the highest
    // byte of the packed value.
    EXPECT_EQ(image.data()[(2 * 4 + 1) * 4], 0x11);  // bytes are R, G, B, A
    // Reading outside gives 0, the same as a clear pixel, so a caller cannot tell the two apart.
    EXPECT_EQ(image.pixel(-1, 0), 0u);

    // Asks for 10x10 from (1,1), but only 3 columns and 2 rows are left there. The pixel set at
    // (1,2) moves to (0,1).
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

// A PNG written by libpng from the first channels of `rgba`, stored as `format` (gray, RGB or
// RGBA): the gray one keeps the red channel.
std::string pngOf(const Image& rgba, png_uint_32 format) {
    png_image png{};
    // libpng refuses the structure unless its version field is set.
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(rgba.width());
    png.height = static_cast<png_uint_32>(rgba.height());
    png.format = format;
    const int channels = PNG_IMAGE_SAMPLE_CHANNELS(format);
    // Rows lie end to end without padding, which is what the row stride of 0 in the calls below
    // tells libpng.
    std::vector<uint8_t> rows(static_cast<size_t>(rgba.width()) * rgba.height() * channels);
    for (size_t i = 0; i < static_cast<size_t>(rgba.width()) * rgba.height(); ++i)
        for (int c = 0; c < channels; ++c) rows[i * channels + c] = rgba.data()[i * 4 + c];
    png_alloc_size_t size = 0;
    // A first pass that only measures, so the buffer can be made large enough before the real
    // write.
    png_image_write_get_memory_size(png, size, 0, rows.data(), 0, nullptr);
    std::string bytes(size, '\0');
    // The size goes in as the room available and comes out as the bytes written, to which the
    // string is then cut.
    EXPECT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, rows.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

TEST(Image, PartsDecodeAsCropsOfTheWholePicture) {
    // Neighbouring pixels differ in every colour, so a part cut one row or column off would show.
    // The largest values, 36x7=252, 28x8=224 and 36+28=64, fit a byte without wrapping; the
    // diagonal is half transparent to exercise alpha.
    Image gradient(37, 29);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 37; ++x)
            gradient.setPixel(x, y, (uint32_t(x * 7) << 24) | (uint32_t(y * 8) << 16) |
                                        (uint32_t(x + y) << 8) | uint32_t(x == y ? 0x80 : 0xff));
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case files[] = {
        {"RGBA PNG", pngOf(gradient, PNG_FORMAT_RGBA)},
        {"RGB PNG", pngOf(gradient, PNG_FORMAT_RGB)},
        {"gray PNG", pngOf(gradient, PNG_FORMAT_GRAY)},
        {"packed sheet", hbtest::readFile(kFixtures / "packed_mixed.png")},
        {"JPEG (decoded whole and cut)", hbtest::readFile(kFixtures / "packed_jpeg.jpg")},
    };
    for (const Case& file : files) {
        SCOPED_TRACE(file.what);
        auto whole = Image::decode(file.bytes);
        ASSERT_TRUE(whole);
        const int w = whole->width(), h = whole->height();
        // One pixel, the bottom row, the whole picture, two overlapping parts given together.
        const std::vector<PixelRect> regions = {
            {0, 0, 1, 1}, {0, h - 1, w, 1}, {0, 0, w, h}, {w / 3, h / 4, w / 2, h / 2},
            {w / 4, h / 3, w / 2, h / 3}};
        auto parts = Image::decodeParts(file.bytes, regions);
        ASSERT_TRUE(parts);
        ASSERT_EQ(parts->size(), regions.size());
        for (size_t i = 0; i < regions.size(); ++i)
            EXPECT_EQ((*parts)[i], whole->crop(regions[i])) << "part " << i;
        std::string error;
        // Starts in the last column and is two wide, so it reaches one pixel past the edge. crop()
        // would clip it; decodeParts refuses the request instead.
        EXPECT_FALSE(Image::decodeParts(file.bytes, {{w - 1, 0, 2, 1}}, &error));
        EXPECT_NE(error.find("no part"), std::string::npos) << error;
    }
    std::string damaged = pngOf(gradient, PNG_FORMAT_RGBA);
    damaged.resize(damaged.size() / 2);
    std::string error;
    // The part lies in rows 20 to 24 of 29, far enough down that decoding runs into the missing
    // half.
    EXPECT_FALSE(Image::decodeParts(damaged, {{0, 20, 5, 5}}, &error)) << "cut off in its data";
    EXPECT_FALSE(error.empty());
}

TEST(Texture, IdsAreUniqueAndVersionsRiseOnReplace) {
    auto a = engine::Texture::create(Image(2, 2), "a");
    auto b = engine::Texture::create(Image(2, 2), "b");
    EXPECT_NE(a->id(), b->id());
    EXPECT_LT(a->id(), uint64_t{1} << 63);
    uint64_t before = a->version();
    // Another shape as well as another version: the width of 3 below shows that the source
    // describes the new image and not the first one.
    a->replaceImage(Image(3, 1));
    EXPECT_GT(a->version(), before);
    auto source = a->pixelSource();
    EXPECT_EQ(source.id, a->id());
    EXPECT_EQ(source.version, a->version());
    EXPECT_EQ(source.width, 3);
    // The same address, not equal bytes: the source points into the texture's own image rather
    // than at a copy.
    EXPECT_EQ(source.rgba, a->image().data());
    EXPECT_EQ(engine::Texture::load("no-such-file.png"), nullptr);
}

}  // namespace
