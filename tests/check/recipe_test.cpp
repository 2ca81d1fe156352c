// The art recipe table: valid lines, ranges, and the errors a table author sees.
#include "tools/art/recipe.h"

#include <gtest/gtest.h>

namespace {

TEST(ArtRecipe, ReadsEveryColumnAndUnescapesLineBreaks) {
    // The row is the third line of the text, after a comment and a blank line. The adjacent
    // literals join into one row of six tab-separated fields, and the doubled backslash puts a
    // backslash followed by n into the caption field, not a real line break.
    art::RecipeResult r = art::parseRecipe(
        "# comment\n\nnovel_top_0001\tbtn_top_start.png\t190x180\trect:22\t#112233>#445566cc,"
        "#ffffff,#000000\tはじめ\\nから\n");
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_EQ(r.frames.size(), 1u);
    const art::FrameRecipe& f = r.frames[0];
    EXPECT_EQ(f.sheet, "novel_top_0001");
    EXPECT_EQ(f.name, "btn_top_start.png");
    EXPECT_EQ(f.width, 190);
    EXPECT_EQ(f.height, 180);
    EXPECT_EQ(f.style, art::Style::Rect);
    EXPECT_EQ(f.param, 22);
    // The first colour entry is a pair: #112233 before the > becomes the top of the fill and
    // #445566cc after it the bottom.
    EXPECT_EQ(f.fill.top.r, 0x11);
    // Eight hex digits carry the alpha last, here cc; the six-digit border colour below comes out
    // with alpha 255.
    EXPECT_EQ(f.fill.bottom.a, 0xcc);
    EXPECT_EQ(f.border.a, 255);
    // The two characters in the table have become one real line break.
    EXPECT_EQ(f.caption, "はじめ\nから");
    // Lines count from 1, and comment and blank lines are counted too.
    EXPECT_EQ(f.line, 3);
}

TEST(ArtRecipe, ARectMayLeaveTransparentColumnsOnTheLeft) {
    // The numbers after rect are read by position: 16 goes to param, 40 to the left inset. The top
    // inset is left out and stays 0.
    art::RecipeResult r = art::parseRecipe("s\tbtn.png\t182x220\trect:16:40\t#000000\n");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    EXPECT_EQ(r.frames[0].param, 16);
    EXPECT_EQ(r.frames[0].leftInset, 40);
    EXPECT_EQ(r.frames[0].topInset, 0);
}

TEST(ArtRecipe, ARectMayLeaveTransparentRowsAtTheTop) {
    art::RecipeResult r = art::parseRecipe("s\tbtn.png\t182x220\trect:16:40:48\t#000000\n");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    EXPECT_EQ(r.frames[0].param, 16);
    EXPECT_EQ(r.frames[0].leftInset, 40);
    EXPECT_EQ(r.frames[0].topInset, 48);
}

// A rect's caption margin is a named setting after its numbers, and only a rect takes it.
TEST(ArtRecipe, ARectMayKeepItsCaptionOffItsEnds) {
    // The style text, then the values the parsed frame must hold.
    struct Case {
        const char* style;
        int radius, left, top, margin;
    };
    // A margin of -1 means none was given, which differs from an explicit 0. Left-out numbers come
    // out as 0, and the named setting may follow none, one or all three of them.
    for (const Case c : {Case{"rect", 0, 0, 0, -1}, Case{"rect:caption-margin=96", 0, 0, 0, 96},
                         Case{"rect:16:40:48:caption-margin=0", 16, 40, 48, 0},
                         Case{"rect:22:caption-margin=12", 22, 0, 0, 12}}) {
        // Starting from a std::string makes each + join text; two bare literals or char pointers
        // cannot be added.
        art::RecipeResult r =
            art::parseRecipe(std::string("s\tbar.png\t690x110\t") + c.style + "\t#000000\n");
        ASSERT_TRUE(r.errors.empty()) << c.style << ": " << r.errors.front();
        const art::FrameRecipe& f = r.frames[0];
        EXPECT_EQ(f.param, c.radius) << c.style;
        EXPECT_EQ(f.leftInset, c.left) << c.style;
        EXPECT_EQ(f.topInset, c.top) << c.style;
        EXPECT_EQ(f.captionMargin, c.margin) << c.style;
    }
}

TEST(ArtRecipe, RangeRepeatsTheLineWithPaddedValues) {
    // Both ends of the range are included, so 09..11 gives 09, 10 and 11. The {} in the caption
    // takes the value of the same step.
    art::RecipeResult r =
        art::parseRecipe("s\tbtn_main_{09..11}.png\t10x10\tcircle\t#000000\t第{}章\n");
    ASSERT_TRUE(r.errors.empty());
    ASSERT_EQ(r.frames.size(), 3u);
    EXPECT_EQ(r.frames[0].name, "btn_main_09.png");
    EXPECT_EQ(r.frames[2].name, "btn_main_11.png");
    EXPECT_EQ(r.frames[2].caption, "第11章");
}

// The sheet name "file" marks a loose picture, whose name may repeat that of a sheet frame. Two
// sheets may not share a frame name.
TEST(ArtRecipe, SameNameAsSheetFrameAndLooseFileIsAllowed) {
    art::RecipeResult r = art::parseRecipe(
        "a\tbtn_b.9.png\t10x10\tninepatch:2\t#000000\nfile\tbtn_b.9.png\t10x10\tninepatch\t#"
        "000000\n");
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.frames.size(), 2u);
}

TEST(ArtRecipe, MalformedLinesAreReportedWithTheirLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each error is only a fragment of the expected message, so the rest of the wording can change
    // without breaking the table.
    const Case cases[] = {
        {"a\tx.png\t10x10", "expected 5 or 6"},
        {"\tx.png\t10x10\trect\t#000000", "empty sheet"},
        {"a\tx.png\t10by10\trect\t#000000", "size must be"},
        {"a\tx.png\t0x10\trect\t#000000", "size must be"},
        {"a\tx.png\t10x5000\trect\t#000000", "size must be"},
        {"a\tx.png\t10x10\tstar\t#000000", "unknown style"},
        {"a\tx.png\t10x10\trect:-1\t#000000", "unknown style"},
        {"a\tx.png\t10x10\trect:4:-2\t#000000", "unknown style"},
        {"a\tx.png\t10x10\tring:4:2\t#000000", "unknown style"},  // only rect and circle take an inset
        {"a\tx.png\t10x10\tcircle:0:2:3\t#000000", "unknown style"},  // only rect takes a top inset
        {"a\tx.png\t10x10\trect:4:2:-3\t#000000", "unknown style"},
        {"a\tx.png\t10x10\trect:4:2:3:1\t#000000", "unknown style"},
        {"a\tx.png\t10x10\tcircle:caption-margin=4\t#000000", "unknown style"},  // rect only
        {"a\tx.png\t10x10\trect:caption-margin=-4\t#000000", "unknown style"},
        {"a\tx.png\t10x10\trect:caption-margin=\t#000000", "unknown style"},
        {"a\tx.png\t10x10\trect:caption-margin=4:2\t#000000", "unknown style"},  // numbers first
        {"a\tx.png\t10x10\trect:margin=4\t#000000", "unknown style"},
        {"a\tx.png\t10x10\trect\tred", "colours must be"},
        {"a\tx.png\t10x10\trect\t#00000g", "colours must be"},
        {"a\tx.png\t10x10\trect\t#000000,#ffffff,#ffffff,#ffffff", "colours must be"},
        {"a\tx_{3..1}.png\t10x10\trect\t#000000", "bad frame name or range"},
        {"a\tx_{1..}.png\t10x10\trect\t#000000", "bad frame name or range"},
        // Sheet stems and loose pictures become files in the output folder and must stay in it.
        {"../novel_top_0001\tx.png\t10x10\trect\t#000000", "a sheet must be a plain name"},
        {"/tmp/novel\tx.png\t10x10\trect\t#000000", "a sheet must be a plain name"},
        {"..\tx.png\t10x10\trect\t#000000", "a sheet must be a plain name"},
        {"file\t../x.png\t10x10\trect\t#000000", "a loose picture must be a plain name"},
        {"file\tsub/x.png\t10x10\trect\t#000000", "a loose picture must be a plain name"},
        {"file\tx\\..\\y.png\t10x10\trect\t#000000", "a loose picture must be a plain name"},
    };
    for (const Case& c : cases) {
        art::RecipeResult r = art::parseRecipe(std::string("# header\n") + c.line + "\n");
        // One bad row gives exactly one error. Stopping here otherwise also keeps errors[0] below
        // from reading an empty list.
        ASSERT_EQ(r.errors.size(), 1u) << c.line;
        EXPECT_NE(r.errors[0].find("line 2: "), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
        // A rejected row must not leave a half-filled frame behind.
        EXPECT_TRUE(r.frames.empty()) << c.line;
    }
}

TEST(ArtRecipe, AFrameNamedTwiceIsAnError) {
    // The rows name different sheets, a and b, yet still clash: a frame name must be unique across
    // sheets, as the frame cache is asked for a frame by name alone.
    art::RecipeResult r =
        art::parseRecipe("a\tx.png\t10x10\trect\t#000000\nb\tx.png\t10x10\trect\t#000000\n");
    ASSERT_EQ(r.errors.size(), 1u);
    // The error points at the repeat, not at the first use.
    EXPECT_NE(r.errors[0].find("line 2: frame named twice: x.png"), std::string::npos);
    EXPECT_EQ(r.frames.size(), 1u);
}

}  // namespace
