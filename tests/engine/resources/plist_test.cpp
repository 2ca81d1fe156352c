// The property-list reader: every value kind, the nesting limit and refusal of malformed input.
#include "engine/resources/plist.h"

#include <gtest/gtest.h>

namespace {

using engine::parsePlist;
using Kind = engine::PlistValue::Kind;

// The depth counts arrays and leaves out the plist element: 2 gives
// "<plist><array><array></array></array></plist>".
std::string nestedArrays(int depth) {
    std::string xml = "<plist>";
    for (int i = 0; i < depth; ++i) xml += "<array>";
    for (int i = 0; i < depth; ++i) xml += "</array>";
    return xml + "</plist>";
}

TEST(Plist, ReadsEveryValueKind) {
    auto result = parsePlist(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "x.dtd">
<plist version="1.0"><dict>
  <key>s</key><string>名前 &amp; more</string>
  <key>i</key><integer> -42 </integer>
  <key>r</key><real>0.5</real>
  <key>t</key><true/>
  <key>f</key><false/>
  <key>d</key><date>2020-01-02T03:04:05Z</date>
  <key>b</key><data>aGVs
  bG8=</data>
  <key>a</key><array><integer>1</integer><string/></array>
  <key>empty</key><dict/>
</dict></plist>)");
    ASSERT_TRUE(result.value) << result.error;
    const auto& top = *result.value;
    ASSERT_TRUE(top.isDict());
    EXPECT_EQ(top.entries().size(), 9u);
    EXPECT_EQ(top.find("s")->text(), "名前 & more");
    EXPECT_EQ(top.find("i")->integerValue(), -42);
    EXPECT_EQ(top.find("r")->number(), 0.5);
    EXPECT_TRUE(top.find("t")->truthy());
    // The kind is checked as well, because a false truthy() alone would not prove that the value
    // was read as a boolean.
    EXPECT_EQ(top.find("f")->kind(), Kind::Boolean);
    EXPECT_FALSE(top.find("f")->truthy());
    EXPECT_EQ(top.find("d")->kind(), Kind::Date);
    EXPECT_EQ(top.find("d")->text(), "2020-01-02T03:04:05Z");
    // The encoded text is split into "aGVs" and "bG8=" over two indented lines, so white space
    // inside the data has to be skipped.
    EXPECT_EQ(top.find("b")->text(), "hello");
    ASSERT_EQ(top.find("a")->items().size(), 2u);
    // An empty string element still counts as an item; dropping it would leave one item instead of
    // two.
    EXPECT_EQ(top.find("a")->items()[1].text(), "");
    EXPECT_TRUE(top.find("empty")->isDict());
    EXPECT_EQ(top.find("missing"), nullptr);
    EXPECT_EQ(top.find("s")->find("x"), nullptr);  // looking into a non-dict is harmless
}

TEST(Plist, NestingIsLimited) {
    // The limit is inclusive: exactly kPlistMaxDepth arrays are accepted and one more is refused.
    EXPECT_TRUE(parsePlist(nestedArrays(engine::kPlistMaxDepth)).value);
    auto deep = parsePlist(nestedArrays(engine::kPlistMaxDepth + 1));
    EXPECT_FALSE(deep.value);
    // Checks the reason too, so that a refusal for some other cause does not pass as the depth
    // limit.
    EXPECT_NE(deep.error.find("nested deeper"), std::string::npos) << deep.error;
    EXPECT_FALSE(parsePlist(nestedArrays(100000)).value);  // no stack exhaustion
}

TEST(Plist, MalformedInputIsRefusedWithAReason) {
    // Apart from the first two, these cases start as ordinary plist markup and go wrong in one
    // place. The twenty-digit integer is above 9223372036854775807, the largest signed 64-bit
    // value, so it has to be refused rather than wrapped or cut down.
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key></dict></plist>",        // key without value
        "<plist><dict><string>x</string></dict></plist>",  // value without key
        "<plist><dict><key>a</key><integer>1x</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>",
        "<plist><dict><key>a</key><real>one</real></dict></plist>",
        "<plist><dict><key>a</key><data>!!</data></dict></plist>",
        "<plist><dict><key>a</key><blob/></dict></plist>",
        "<plist><array>stray<true/></array></plist>",
        "<plist><string><b>x</b></string></plist>",
        "<plist></plist>",
        "<plist><dict><key>a</key><string>x</string>",  // unterminated
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        auto result = parsePlist(xml);
        // A refusal has two halves: no value, and a reason the caller can show.
        EXPECT_FALSE(result.value);
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(Plist, EntitiesDeclaredInTheFileAreNotExpanded) {
    auto result = parsePlist(R"(<!DOCTYPE plist [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;">]>
<plist><string>&b;</string></plist>)");
    // Both refusing the file and keeping the reference unexpanded are accepted. Full expansion of
    // b would give three times ten letters, 30 in all, and fail the check, while the bare "&b;"
    // has 3.
    if (result.value) {
        EXPECT_LT(result.value->text().size(), 10u);
    }
}

}  // namespace
