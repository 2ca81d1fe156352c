// The CSV reader: row and cell cutting on a table of texts, lookups, files and the classic
// split operations.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/resources/resource_files.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/TextFileForm.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Copies the whole table out through the public lookups, so every comparison also exercises
// cellCount and getData. A row without cells becomes {}, which differs from {""}, a row with one
// empty cell; several cases depend on that difference.
Rows tableOf(const CsvParser& parser) {
    Rows rows;
    for (size_t r = 0; r < parser.rowCount(); ++r) {
        std::vector<std::string> cells;
        for (size_t c = 0; c < parser.cellCount(static_cast<uint32_t>(r)); ++c)
            cells.emplace_back(parser.getData(static_cast<uint32_t>(r), static_cast<uint32_t>(c)));
        rows.push_back(cells);
    }
    return rows;
}

struct CutCase {
    const char* name;
    std::string text;
    std::string rowSeparator;
    Rows rows;
};

const CutCase kCutCases[] = {
    {"EmptyCellInTheMiddle", "h1,h2\na,,c\n", "\n", {{"h1", "h2"}, {"a", "", "c"}}},
    {"QuotedCellHoldsALineFeed", "a,\"b\nc\",d\n", "\n", {{"a", "b\nc", "d"}}},
    {"QuotedCellHoldsACommaAndLineFeeds", "\"x,y\n\nz\",2\n", "\n", {{"x,y\n\nz", "2"}}},
    {"EmptyLineIsARowWithoutCells", "a\n\nb\n", "\n", {{"a"}, {}, {"b"}}},
    {"DoubledQuotesAroundAWord", "\"\"\"word\"\"\"\n", "\n", {{"\"word\""}}},
    {"DoubledQuotesInsideText", "\"say \"\"hi\"\" now\",x\n", "\n", {{"say \"hi\" now", "x"}}},
    // Files saved on Windows read like the same files with plain line feeds, quoted line breaks
    // included; a carriage return that ends no line is kept.
    {"WindowsLineEndsReadAsLineFeeds", "a,b\r\nc\r\n", "\n", {{"a", "b"}, {"c"}}},
    {"WindowsLineBreakInsideAQuotedCell", "a,\"b\r\nc\"\r\n", "\n", {{"a", "b\nc"}}},
    {"LoneCarriageReturnIsKept", "a\rb,c\r\n", "\n", {{"a\rb", "c"}}},
    {"ByteOrderMarkIsDropped", "\xEF\xBB\xBFh1,h2\r\na,b\r\n", "\n", {{"h1", "h2"}, {"a", "b"}}},
    {"TextAfterClosingQuoteIsJoined", "\"ab\"cd,e\n", "\n", {{"abcd", "e"}}},
    {"EmptyQuotedCell", "\"\",x\n", "\n", {{"", "x"}}},
    {"TrailingCommaGivesAnEmptyLastCell", "a,\n", "\n", {{"a", ""}}},
    {"LoneCommaGivesTwoEmptyCells", ",\n", "\n", {{"", ""}}},
    {"RowWithoutCommaIsOneCell", "abc\n", "\n", {{"abc"}}},
    {"QuotesInsidePlainCellsAreKept", "ab\"c,d\"\n", "\n", {{"ab\"c", "d\""}}},
    // A plain cell's quote still counts for the row: the next line feed lies inside the row.
    {"QuoteInsidePlainCellJoinsLines", "ab\"c,d\ne\"\nf\n", "\n", {{"ab\"c", "d\ne\""}, {"f"}}},
    // An odd count before a quoted cell: the line feed inside it ends the row.
    {"OddQuotesBeforeAQuotedCell", "a\"b,\"c\nd\"\n", "\n", {{"a\"b", "c"}, {"d\"\n"}}},
    {"QuotedCellClosedAtRowEnd", "a,\"b\"\n", "\n", {{"a", "b"}}},
    {"JapaneseCells", "ヒカル,「おはよう」\n", "\n", {{"ヒカル", "「おはよう」"}}},
    {"DefaultSeparatorIsCommaLineFeed", "a,b,\nc,\n", ",\n", {{"a", "b"}, {"c"}}},
    {"MultiByteSeparatorInsideQuotes", "\"a,\nb\",\nc,\n", ",\n", {{"a,\nb"}, {"c"}}},
    // Settled cases: nothing is dropped, nothing is read past the text.
    {"TextAfterTheLastSeparatorIsALastRow", "a,b\nc,d", "\n", {{"a", "b"}, {"c", "d"}}},
    {"TextWithoutSeparatorIsOneRow", "a,b", "\n", {{"a", "b"}}},
    {"EmptyText", "", "\n", {}},
    {"OnlyASeparator", "\n", "\n", {{}}},
    {"UnbalancedQuoteRunsToTheEnd", "h\n\"abc\nd,e\n", "\n", {{"h"}, {"abc\nd,e\n"}}},
    {"UnbalancedQuoteInPlainCell", "a\"b\nc\n", "\n", {{"a\"b\nc\n"}}},
    {"UnclosedQuoteAtTheVeryEnd", "a,\"", "\n", {{"a", ""}}},
    {"EmptySeparatorKeepsTheTextWhole", "a\nb", "", {{"a\nb"}}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

class CsvCutting : public testing::TestWithParam<CutCase> {};

TEST_P(CsvCutting, TableHoldsTheExpectedRows) {
    const CutCase& c = GetParam();
    CsvParser parser(",");
    ASSERT_TRUE(parser.appendText(c.text, c.rowSeparator));
    EXPECT_EQ(tableOf(parser), c.rows);
}

// A second, unused field separator takes the general path instead of the single-byte one.
TEST_P(CsvCutting, GeneralPathAgrees) {
    const CutCase& c = GetParam();
    // No text in the table contains the byte 1, so the extra separator changes the path taken and
    // never the expected rows.
    CsvParser parser(std::string_view(",\x01", 2));
    ASSERT_TRUE(parser.appendText(c.text, c.rowSeparator));
    EXPECT_EQ(tableOf(parser), c.rows);
}

// The row and cell operations on their own cut the same way as a whole read.
TEST_P(CsvCutting, StringSplitAndSplitAgreeWithTheTable) {
    const CutCase& c = GetParam();
    CsvParser parser(",");
    std::vector<std::string> rowTexts;
    std::string text = c.text;
    toPlainTextForm(text);  // a file's form is taken before it is cut
    CsvParser::StringSplit(text, c.rowSeparator, rowTexts);
    Rows rows;
    for (const std::string& rowText : rowTexts) {
        rows.emplace_back();
        parser.split(rowText, rows.back());
    }
    EXPECT_EQ(rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvCutting, testing::ValuesIn(kCutCases),
                         [](const testing::TestParamInfo<CutCase>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and made of letters, digits and underscores only.
                             return std::string(info.param.name);
                         });

// Texts long enough for the block-wise reading, made of the bytes that matter at every
// alignment: the single-byte reading and the general rules must agree on all of them.
TEST(CsvParser, SingleByteReadingAgreesWithTheGeneralRules) {
    // The fixed seed repeats the same texts on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(7);
    // Comma, line feed and quote stand here twice, which gives each of them 2 chances in 10.
    const char alphabet[] = {'a', 'b', ',', ',', '\n', '\n', '"', '"', '\r', ' '};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        size_t length = std::uniform_int_distribution<size_t>(0, 400)(random);
        // In one round of four this is 0 and all ten entries are equally likely. In the others a
        // pick of 6 to 9 (quote, carriage return or space) turns into a plain a nine times out of
        // ten, so quotes fall from 20 to about 2 in a hundred bytes.
        int plainRun = std::uniform_int_distribution<int>(0, 3)(random);
        for (size_t i = 0; i < length; ++i) {
            // Some texts are mostly plain, so that long quote-free stretches occur too.
            int pick = std::uniform_int_distribution<int>(0, 9)(random);
            if (plainRun > 0 && pick >= 6 && std::uniform_int_distribution<int>(0, 9)(random) < 9)
                pick = 0;
            text += alphabet[pick];
        }
        CsvParser fast(",");
        CsvParser general(std::string_view(",\x01", 2));
        ASSERT_TRUE(fast.appendText(text, "\n"));
        ASSERT_TRUE(general.appendText(text, "\n"));
        ASSERT_EQ(tableOf(fast), tableOf(general)) << testing::PrintToString(text);
        // The widest row is kept apart from the cells, so both paths have to agree on it
        // separately.
        ASSERT_EQ(fast.widestRow(), general.widestRow());
    }
}

TEST(CsvParser, OutOfRangeCellsReadAsEmpty) {
    CsvParser parser(",");
    EXPECT_EQ(parser.getData(0, 0), "");
    parser.appendText("h1,h2\na,,c\n", "\n");
    EXPECT_EQ(parser.rowCount(), 2u);
    EXPECT_EQ(parser.getData(1, 1), "");
    EXPECT_EQ(parser.getData(1, 2), "c");
    EXPECT_EQ(parser.getData(1, 3), "");
    EXPECT_EQ(parser.getData(2, 0), "");
    // The largest index is the one that wraps to 0 when 1 is added, so a bounds check built on
    // such a sum would let it through.
    EXPECT_EQ(parser.getData(UINT32_MAX, UINT32_MAX), "");
    EXPECT_EQ(parser.cellCount(7), 0u);
}

// Each byte of the constructor's text is a separator of its own, here ; and |, and the comma is
// then ordinary text. With no separator at all a row is one cell, yet its quotes are still taken
// off: "c"d reads as cd.
TEST(CsvParser, SeveralFieldSeparators) {
    CsvParser parser(";|");
    parser.appendText("a;b|\"c;d\"|e,f\n", "\n");
    EXPECT_EQ(tableOf(parser), (Rows{{"a", "b", "c;d", "e,f"}}));
    CsvParser noSeparator("");
    noSeparator.appendText("a,b\n\"c\"d\n", "\n");
    EXPECT_EQ(tableOf(noSeparator), (Rows{{"a,b"}, {"cd"}}));
}

// The value is a running maximum over all texts appended: a row of 2 cells leaves it at 3, and a
// row of 5 raises it.
TEST(CsvParser, WidestRowIsTheLargestCellCountSoFar) {
    CsvParser parser(",");
    EXPECT_EQ(parser.widestRow(), 0);
    parser.appendText("a\nb,c,d\ne,f\n", "\n");
    EXPECT_EQ(parser.widestRow(), 3);
    parser.appendText("1,2\n", "\n");
    EXPECT_EQ(parser.widestRow(), 3);
    parser.appendText("1,2,3,4,5\n", "\n");
    EXPECT_EQ(parser.widestRow(), 5);
}

TEST(CsvParser, FindColsData) {
    CsvParser parser(",");
    // An empty table has no row to match, so even the empty text is not found.
    EXPECT_EQ(parser.findColsData(0, ""), -1);
    parser.appendText("\nid,name\n7,a\n8\n8,b\n", "\n");
    EXPECT_EQ(parser.findColsData(0, ""), 0);  // row 0 has no cells: its missing cell is empty
    EXPECT_EQ(parser.findColsData(0, "id"), 1);
    // The first match from the top wins: rows 3 and 4 both start with 8. Cells are compared whole
    // and with case, so "B" and "7,a" below find nothing.
    EXPECT_EQ(parser.findColsData(0, "8"), 3);
    EXPECT_EQ(parser.findColsData(1, "b"), 4);
    EXPECT_EQ(parser.findColsData(1, ""), 0);
    EXPECT_EQ(parser.findColsData(1, "B"), -1);
    EXPECT_EQ(parser.findColsData(0, "7,a"), -1);
}

// Both calls replace the cell's old text and return the index of the separator that ends it, or
// the text's length. advplain starts at the cell's first byte, advquoted just after the opening
// quote. In "a""b"x,y the quotes at 2 and 3 make one quote, the one at 5 closes, x at 6 is joined
// on, and the comma at 7 is returned.
TEST(CsvParser, AdvplainAndAdvquotedReturnTheCellEnd) {
    CsvParser parser(",");
    std::string cell = "stale";
    EXPECT_EQ(parser.advplain("ab,cd", cell, 0), 2u);
    EXPECT_EQ(cell, "ab");
    EXPECT_EQ(parser.advplain("ab,cd", cell, 3), 5u);
    EXPECT_EQ(cell, "cd");
    EXPECT_EQ(parser.advplain("ab,", cell, 3), 3u);
    EXPECT_EQ(cell, "");
    EXPECT_EQ(parser.advquoted("\"a\"\"b\"x,y", cell, 1), 7u);
    EXPECT_EQ(cell, "a\"bx");
    EXPECT_EQ(parser.advquoted("\"open", cell, 1), 5u);
    EXPECT_EQ(cell, "open");
    EXPECT_EQ(parser.advquoted("\"", cell, 1), 1u);
    EXPECT_EQ(cell, "");
}

TEST(CsvParser, SplitAndStringSplitAppend) {
    CsvParser parser(",");
    std::vector<std::string> cells{"kept"};
    parser.split("a,b", cells);
    // An empty text adds no cell at all, not an empty one.
    parser.split("", cells);
    EXPECT_EQ(cells, (std::vector<std::string>{"kept", "a", "b"}));
    std::vector<std::string> rows{"kept"};
    CsvParser::StringSplit("x\ny\n", "\n", rows);
    EXPECT_EQ(rows, (std::vector<std::string>{"kept", "x", "y"}));
}

// A long quoted cell spanning many lines is one cell, whatever its length.
TEST(CsvParser, LongQuotedCellSpanningManyLines) {
    // All 20000 line feeds lie inside the quotes and must not end the row, and every doubled quote
    // must come out single.
    std::string body;
    for (int i = 0; i < 20000; ++i) body += "line \"\"quoted\"\", more\n";
    std::string expected;
    for (int i = 0; i < 20000; ++i) expected += "line \"quoted\", more\n";
    CsvParser parser(",");
    parser.appendText("a,\"" + body + "\",b\nnext\n", "\n");
    ASSERT_EQ(parser.rowCount(), 2u);
    EXPECT_EQ(parser.getData(0, 1), expected);
    EXPECT_EQ(parser.getData(0, 2), "b");
    EXPECT_EQ(parser.getData(1, 0), "next");
}

class CsvFiles : public testing::Test {
  protected:
    void SetUp() override {
        auto& files = engine::ResourceFiles::instance();
        // The resource root and search paths belong to one shared instance, so TearDown puts them
        // back for the tests that follow.
        files.setRoot(HB_TEST_FIXTURES "/storydata/res");
        files.setSearchPaths({"data"});
    }
    void TearDown() override {
        engine::ResourceFiles::instance().setRoot(".");
        engine::ResourceFiles::instance().setSearchPaths({});
    }
};

TEST_F(CsvFiles, MissingFileLeavesTheTableUnchanged) {
    CsvParser parser(",");
    parser.appendText("a\n", "\n");
    // Both overloads must report the failure and leave the row appended before alone.
    EXPECT_FALSE(parser.openFile("no_such_file.csv", "\n"));
    EXPECT_FALSE(parser.openFile("no_such_file.csv"));
    EXPECT_EQ(tableOf(parser), (Rows{{"a"}}));
}

TEST_F(CsvFiles, TextEndsAtTheFirstZeroByte) {
    CsvParser parser(",");
    ASSERT_TRUE(parser.openFile("zero_byte.csv", "\n"));
    // Whatever follows the zero byte adds neither a cell nor a row.
    EXPECT_EQ(tableOf(parser), (Rows{{"a", "b"}}));
}

TEST_F(CsvFiles, NameOutsideTheResourcesIsNotRead) {
    CsvParser parser(",");
    EXPECT_FALSE(parser.openFile("../outside.csv", "\n"));
    EXPECT_FALSE(parser.openFile(HB_TEST_FIXTURES "/storydata/outside.csv", "\n"));
    EXPECT_EQ(parser.rowCount(), 0u);
}

// A second file's rows follow the first's, and cells handed out earlier stay valid.
TEST_F(CsvFiles, OpenFileAppendsAndKeepsEarlierCells) {
    CsvParser parser(",");
    ASSERT_TRUE(parser.openFile("x章.csv", "\n"));
    // This is a view into the parser's own storage, not a copy. Loading the second script adds
    // rows, and the view must still read the same text afterwards.
    std::string_view earlier = parser.getData(1, 1);
    ASSERT_TRUE(parser.openFile("1章.csv", "\n"));
    EXPECT_EQ(earlier, "bait");
    // Two rows come from the first script and six from the second, so the second one's header is
    // row 2 and its last row is 7.
    EXPECT_EQ(parser.rowCount(), 2u + 6u);
    EXPECT_EQ(parser.getData(1, 1), "bait");
    EXPECT_EQ(parser.getData(2, 0), "sceneId");
    EXPECT_EQ(parser.getData(7, 3), "-1");
    EXPECT_EQ(parser.widestRow(), 18);
}

}  // namespace
