// Labels: line breaking (kinsoku, Latin words, line feeds), alignment and content size, the
// height limit, and per-letter access.
#include "engine/render/label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/font_cache.h"
#include "render_test_support.h"

namespace engine {
namespace {

constexpr float kSize = 20;  // Noto Sans CJK: every kana, kanji and CJK mark is 20 px wide

std::vector<std::string> linesOf(const Label& label) {
    std::vector<std::string> out;
    for (int i = 0; i < label.lineCount(); ++i) out.push_back(label.lineText(i));
    return out;
}

class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override { test::useTestResources({750, 1334}); }

    Label* make(const std::string& text, float width = 0) {
        Label* label = Label::create(text, test::kSans, kSize, width);
        EXPECT_TRUE(label->hasFont());
        keep.push_back(label);
        return label;
    }
    std::vector<Retained<Label>> keep;
};

struct WrapCase {
    const char* what;
    const char* text;
    int columns;  // full-width characters per line
    std::vector<std::string> lines;
};

TEST_F(LabelTest, WrapsJapaneseWithKinsoku) {
    const std::vector<WrapCase> cases = {
        {"plain text breaks between any two characters",
         "あいうえおかきくけこさし",
         5,
         {"あいうえお", "かきくけこ", "さし"}},
        {"。 never starts a line", "あいうえお。かきく", 5, {"あいうえ", "お。かきく"}},
        {"、 and 」 never start a line",
         "あいうえ「お」、かき",
         5,
         {"あいうえ", "「お」、か", "き"}},
        {"「 never ends a line", "あいうえ「おかき」", 5, {"あいうえ", "「おかき」"}},
        {"（ never ends a line", "あいうえ（おか）き", 5, {"あいうえ", "（おか）き"}},
        {"） never starts a line", "あいう（えお）かき", 4, {"あいう", "（えお）", "かき"}},
        {"small kana never start a line", "あいうえぁかき", 4, {"あいう", "えぁかき"}},
        {"the long vowel mark never starts a line", "あいうえーかき", 4, {"あいう", "えーかき"}},
        {"line feeds end lines and count as letters",
         "あい\nう\n\nえ",
         5,
         {"あい", "う", "", "え"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        Label* label = make(c.text, kSize * c.columns + 1);
        EXPECT_EQ(linesOf(*label), c.lines);
    }
}

TEST_F(LabelTest, WrapsLatinAtSpacesAndCutsOverlongWords) {
    Label* measure = make("Hello world");
    const float fits = measure->contentSize().width + 1;

    EXPECT_EQ(linesOf(*make("Hello world again", fits)),
              (std::vector<std::string>{"Hello world", "again"}));
    // Mixed: the Latin word stays whole, Japanese around it breaks between characters.
    EXPECT_EQ(linesOf(*make("あいうえHello", kSize * 5 + 1)),
              (std::vector<std::string>{"あいうえ", "Hello"}));
    // A word wider than the line is cut, nothing is lost.
    Label* cut = make("Supercalifragilistic", fits / 2);
    ASSERT_GT(cut->lineCount(), 1);
    std::string joined;
    for (const std::string& line : linesOf(*cut)) joined += line;
    EXPECT_EQ(joined, "Supercalifragilistic");
}

TEST_F(LabelTest, ContentSizeAndAlignment) {
    Label* free = make("あいう");
    const float lh = free->lineHeight();
    EXPECT_EQ(lh, FontCache::instance().get(test::kSans, 20)->lineSkip());  // the font's own
    EXPECT_EQ(free->contentSize(), (Size{3 * kSize, lh}));

    Label* limited = make("あいうえおか", 100);  // 5 per line, 2 lines
    EXPECT_EQ(limited->contentSize(), (Size{100, 2 * lh}));
    limited->setLineHeight(56);
    EXPECT_EQ(limited->contentSize(), (Size{100, 112}));

    struct AlignCase {
        TextAlign align;
        float firstLetterX;  // centre of the first letter of the one line, label space
    };
    for (AlignCase c : {AlignCase{TextAlign::Left, 10}, AlignCase{TextAlign::Center, 50},
                        AlignCase{TextAlign::Right, 90}}) {
        Label* label = make("あ", 100);
        label->setAlignment(c.align);
        ASSERT_NE(label->letter(0), nullptr);
        EXPECT_NEAR(label->letter(0)->position().x, c.firstLetterX, 1.5f);
    }
    Label* lines = make("あ\nい", 0);
    ASSERT_NE(lines->letter(2), nullptr);
    EXPECT_GT(lines->letter(0)->position().y, lines->letter(2)->position().y);  // top line first
}

TEST_F(LabelTest, HeightLimitCutsWholeLines) {
    Label* label = make("あいうえおかきくけこさしすせそ", 100);  // 3 lines of 5
    label->setLineHeight(30);
    label->setHeightLimit(70);
    EXPECT_EQ(label->contentSize(), (Size{100, 70}));
    EXPECT_NE(label->letter(9), nullptr);   // line 2 fits
    EXPECT_EQ(label->letter(10), nullptr);  // line 3 is cut
    EXPECT_EQ(label->lineCount(), 3);       // the text itself is kept
}

TEST_F(LabelTest, LettersSkipLineFeedsAndSpaces) {
    Label* label = make("あ い\nう　え");
    ASSERT_EQ(label->letterCount(), 7);  // code points, line feed and spaces included
    for (int i : {0, 2, 4, 6}) EXPECT_NE(label->letter(i), nullptr) << i;
    for (int i : {1, 3, 5, -1, 7}) EXPECT_EQ(label->letter(i), nullptr) << i;
    EXPECT_EQ(label->letter(4)->describe(), "う");

    label->letter(0)->setOpacity(0);
    EXPECT_EQ(label->letter(2)->opacity(), 255);  // letters are separate nodes
    label->setLetterColor(2, {255, 0, 0});
    EXPECT_EQ(label->letter(2)->color(), (Color3{255, 0, 0}));
    EXPECT_EQ(label->letter(0)->color(), (Color3{255, 255, 255}));
}

TEST_F(LabelTest, ChangingTheTextRebuildsTheLetters) {
    Label* label = make("あい");
    Node* old = label->letter(0);
    ASSERT_NE(old, nullptr);
    old->retain();
    label->setText("かきく");
    EXPECT_EQ(old->parent(), nullptr);  // the old letter left the label
    old->release();
    EXPECT_EQ(label->letterCount(), 3);
    ASSERT_NE(label->letter(2), nullptr);
    EXPECT_EQ(label->letter(2)->describe(), "く");
    EXPECT_EQ(label->describe(), "かきく");
    EXPECT_EQ(label->children().size(), 3u + 0u);
}

TEST_F(LabelTest, AMissingFontMakesAnEmptyLabel) {
    Label* label = Label::create("あい", "no_such_font.otf", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->hasFont());
    EXPECT_EQ(label->contentSize(), (Size{0, 0}));
    EXPECT_EQ(label->letterCount(), 2);
    EXPECT_EQ(label->letter(0), nullptr);
}

TEST_F(LabelTest, InvalidUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(decodeUtf8("a\xff"
                         "b\xe3\x81"),
              (std::u32string{U'a', U'\uFFFD', U'b', U'\uFFFD', U'\uFFFD'}));
    EXPECT_EQ(encodeUtf8(decodeUtf8("あa😀")), "あa😀");
}

// The halo darkens the backdrop right around the strokes and nowhere far off, never covers a
// letter (drawn whole or letter by letter: every fully lit pixel of the plain text stays lit),
// and a label without one leaves the backdrop as it is.
TEST(LabelShadow, DarkensAroundTheStrokesOnlyAndNeverCoversALetter) {
    test::useTestResources({160, 60});
    constexpr Color4 grey{128, 128, 128, 255};
    struct Case {
        const char* what;
        float radius;
        bool letters;
    };
    CapturedImage plain;
    for (const Case& c : {Case{"none", 0, false}, Case{"whole", 3, false},
                          Case{"letter by letter", 3, true}}) {
        SCOPED_TRACE(c.what);
        Retained<Node> root(Node::create());
        Label* label = Label::create("鐘鳴", test::kSans, 40);
        ASSERT_TRUE(label->hasFont());
        label->setShadow({0, 0, 0, 200}, c.radius);
        label->setPosition(80, 30);
        root->addChild(label);
        if (c.letters) label->letter(0);  // the letters become nodes, as for a reveal
        const CapturedImage image = test::renderTree(root.get(), 160, 60, {}, grey);
        if (c.radius == 0) plain = image;
        const auto red = [](const CapturedImage& from, int x, int y) {
            return static_cast<int>(test::pixelAt(from, x, y) >> 24);
        };
        int darkened = 0, lit = 0, dimmed = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                darkened += red(image, x, y) < 100;
                if (red(plain, x, y) == 255) {
                    ++lit;
                    dimmed += red(image, x, y) < 250;
                }
                if (x < 10 || x >= 150) {
                    EXPECT_EQ(red(image, x, y), 128) << "far from the text at " << x;
                }
            }
        }
        EXPECT_GT(lit, 150);
        EXPECT_EQ(dimmed, 0) << "the letters stay lit";
        if (c.radius > 0) {
            EXPECT_GT(darkened, 150) << "a halo around the strokes";
        } else {
            EXPECT_EQ(darkened, 0);
        }
    }
}

}  // namespace
}  // namespace engine
