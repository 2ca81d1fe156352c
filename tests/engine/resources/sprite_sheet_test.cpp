// Reading sheet descriptions: the four formats, texture names and frames that cannot be read.
#include "engine/resources/sprite_sheet.h"

#include <gtest/gtest.h>

namespace {

using engine::parseSpriteSheet;
using engine::PixelRect;
using engine::Size;
using engine::Vec2;

// Puts the metadata after the frames, so a reader cannot count on knowing the format before it
// meets the first frame. `frames` must be a run of key and value pairs, as it goes straight into a
// dict.
std::string sheetXml(const std::string& frames, const std::string& metadata) {
    return "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// One frame written as XML, together with the values it must be read as. `format` is also written
// into the metadata, so one field sets both the input and the expected result.
struct FormatCase {
    const char* label;
    std::string frame;
    int format;
    PixelRect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

TEST(SpriteSheet, ReadsEachFormat) {
    // Format 0 spells out each number under its own key, and its width of -13 must come out as 13,
    // without the sign. Formats 1 and 2 pack numbers into strings in braces, and format 3 does so
    // under different key names. The last case leaves out offset, rotation and untrimmed size,
    // which must become {0, 0}, false and the frame's own 3 by 2.
    const FormatCase cases[] = {
        {"format 0",
         "<key>a.png</key><dict><key>x</key><integer>2</integer><key>y</key><integer>3</integer>"
         "<key>width</key><integer>10</integer><key>height</key><integer>6</integer>"
         "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>"
         "<key>originalWidth</key><integer>-13</integer><key>originalHeight</key>"
         "<integer>9</integer></dict>",
         0,
         {2, 3, 10, 6},
         false,
         {0.5f, -1},
         {13, 9}},
        {"format 1",
         "<key>a.png</key><dict><key>frame</key><string>{{4, 5}, {7, 8}}</string>"
         "<key>offset</key><string>{1,-2}</string><key>sourceColorRect</key>"
         "<string>{{2,3},{7,8}}</string><key>sourceSize</key><string>{9,10}</string></dict>",
         1,
         {4, 5, 7, 8},
         false,
         {1, -2},
         {9, 10}},
        {"format 2",
         "<key>a.png</key><dict><key>frame</key><string>{{0,11},{6,25}}</string>"
         "<key>offset</key><string>{-0.5,-2.5}</string><key>rotated</key><true/>"
         "<key>sourceSize</key><string>{9,30}</string></dict>",
         2,
         {0, 11, 6, 25},
         true,
         {-0.5f, -2.5f},
         {9, 30}},
        {"format 3",
         "<key>a.png</key><dict><key>textureRect</key><string>{{1,2},{3,4}}</string>"
         "<key>spriteOffset</key><string>{0,1}</string><key>textureRotated</key><true/>"
         "<key>spriteSourceSize</key><string>{5,6}</string><key>spriteSize</key>"
         "<string>{3,4}</string><key>aliases</key><array><string>b.png</string></array></dict>",
         3,
         {1, 2, 3, 4},
         true,
         {0, 1},
         {5, 6}},
        {"no untrimmed size",
         "<key>a.png</key><dict><key>frame</key><string>{{0,0},{3,2}}</string></dict>",
         2,
         {0, 0, 3, 2},
         false,
         {0, 0},
         {3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto sheet = parseSpriteSheet(sheetXml(
            c.frame, "<key>format</key><integer>" + std::to_string(c.format) + "</integer>"));
        ASSERT_TRUE(sheet.readable);
        EXPECT_TRUE(sheet.problems.empty()) << sheet.problems.front();
        // Does not ask for exactly one frame, because the format 3 case also carries the alias
        // "b.png". The frame under its own key has to come first.
        ASSERT_FALSE(sheet.frames.empty());
        const auto& f = sheet.frames[0];
        EXPECT_EQ(sheet.format, c.format);
        EXPECT_EQ(f.name, "a.png");
        EXPECT_EQ(f.rect, c.rect);
        EXPECT_EQ(f.rotated, c.rotated);
        // Exact comparison works here because halves and small whole numbers have exact float
        // values.
        EXPECT_EQ(f.offset, c.offset);
        EXPECT_EQ(f.originalSize, c.original);
    }
}

TEST(SpriteSheet, AliasesNameTheSamePicture) {
    auto sheet = parseSpriteSheet(sheetXml(
        "<key>a.png</key><dict><key>textureRect</key><string>{{1,2},{3,4}}</string>"
        "<key>aliases</key><array><string>b.png</string><integer>3</integer></array></dict>",
        "<key>format</key><integer>3</integer>"));
    // Two frames come from a.png and its alias b.png; the integer in the alias list is not a name
    // and must add nothing.
    ASSERT_EQ(sheet.frames.size(), 2u);
    EXPECT_EQ(sheet.frames[1].name, "b.png");
    EXPECT_EQ(sheet.frames[1].rect, sheet.frames[0].rect);
}

TEST(SpriteSheet, TextureNameComesFromTheMetadata) {
    // Reads a sheet with no frames at all, so only the metadata can affect the answer.
    auto name = [](const std::string& metadata) {
        return parseSpriteSheet(sheetXml("", metadata)).textureName;
    };
    EXPECT_EQ(name("<key>realTextureFileName</key><string>real.png</string>"
                   "<key>textureFileName</key><string>plain.png</string>"),
              "real.png");
    // A real name that is present but empty counts as missing, and the next key is tried.
    EXPECT_EQ(name("<key>realTextureFileName</key><string></string>"
                   "<key>textureFileName</key><string>plain.png</string>"),
              "plain.png");
    // With neither key present the name is empty; the caller gets no guess.
    EXPECT_EQ(name("<key>format</key><integer>2</integer>"), "");
}

TEST(SpriteSheet, BadFramesAreSkippedAndTheRestKept) {
    const std::string good =
        "<key>good.png</key><dict><key>frame</key>"
        "<string>{{0,0},{2,2}}</string></dict>";
    // Each entry is well-formed XML, so the plist reader accepts it and the sheet reader has to
    // object. The strings cover a missing number, trailing text, a negative position, a fraction,
    // "nan" and an untrimmed width of 99999. A fraction is refused in a frame's rectangle,
    // although offsets may have one. The others have the wrong kind of value or no rectangle at
    // all.
    const char* bad[] = {
        "<key>bad.png</key><string>not a dict</string>",
        "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{2}}</string></dict>",
        "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{2,2}}x</string></dict>",
        "<key>bad.png</key><dict><key>frame</key><string>{{-1,0},{2,2}}</string></dict>",
        "<key>bad.png</key><dict><key>frame</key><string>{{0.5,0},{2,2}}</string></dict>",
        "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{nan,2}}</string></dict>",
        "<key>bad.png</key><dict><key>frame</key><integer>4</integer></dict>",
        "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>"
        "<key>sourceSize</key><string>{99999,2}</string></dict>",
        "<key>bad.png</key><dict><key>x</key><string>1</string></dict>",
        "<key>bad.png</key><dict><key>rotated</key><true/></dict>",
    };
    for (const char* frame : bad) {
        SCOPED_TRACE(frame);
        auto sheet =
            parseSpriteSheet(sheetXml(good + frame, "<key>format</key><integer>2</integer>"));
        // The good frame comes before the bad one and must survive it, so one faulty entry does
        // not cost the whole sheet.
        ASSERT_EQ(sheet.frames.size(), 1u);
        EXPECT_EQ(sheet.frames[0].name, "good.png");
        // One line for each bad frame, with its name in quotes, lets a reader of the log find the
        // entry.
        ASSERT_EQ(sheet.problems.size(), 1u);
        EXPECT_NE(sheet.problems[0].find("'bad.png'"), std::string::npos) << sheet.problems[0];
    }
}

TEST(SpriteSheet, NotASheetAtAll) {
    // Two of these are valid plists of the wrong shape: an array at the top, and `frames` as an
    // array instead of a dict. The other two fail earlier, as XML.
    for (const char* xml : {"", "<plist><array/></plist>",
                            "<plist><dict><key>frames</key>"
                            "<array/></dict></plist>",
                            "<<<"}) {
        SCOPED_TRACE(xml);
        auto sheet = parseSpriteSheet(xml);
        EXPECT_FALSE(sheet.readable);
        // Exactly one problem is expected, so a failure in the plist reader must not be reported a
        // second time by the sheet reader.
        EXPECT_EQ(sheet.problems.size(), 1u);
    }
}

TEST(SpriteSheet, UnknownFormatIsNotedButFramesAreStillRead) {
    // Format 9 is not among the known ones, yet the frame is still read through its `frame` key,
    // and the single problem is the note about the number.
    auto sheet = parseSpriteSheet(
        sheetXml("<key>a.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>",
                 "<key>format</key><integer>9</integer>"));
    EXPECT_EQ(sheet.frames.size(), 1u);
    EXPECT_EQ(sheet.problems.size(), 1u);
}

}  // namespace
