// The content tools' command lines: which argument lists are taken and which are refused.
#include "tools/common/tool_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::optional<tools::Options> parse(std::vector<const char*> args) {
    args.insert(args.begin(), "tool");
    return tools::parseOptions(static_cast<int>(args.size()), args.data(), {"--in", "--out"},
                               {"--in"});
}

TEST(ToolOptions, TakesKnownPairsAndRefusesTheRest) {
    struct Case {
        std::vector<const char*> args;
        bool taken;
    };
    const Case cases[] = {
        {{"--in", "a"}, true},
        {{"--out", "b", "--in", "a"}, true},
        {{}, false},                         // the required option is missing
        {{"--in", ""}, false},               // ... or empty
        {{"--in"}, false},                   // a name without its value
        {{"--in", "a", "--out"}, false},     // the last name without its value
        {{"--in", "a", "--x", "1"}, false},  // an unknown name
        {{"a", "--in"}, false},              // a value where a name belongs
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.args).has_value(), c.taken) << c.args.size() << " arguments";
    }
    const auto options = parse({"--in", "first", "--in", "second"});
    ASSERT_TRUE(options);
    EXPECT_EQ(tools::optionOr(*options, "--in"), "second");
    EXPECT_EQ(tools::optionOr(*options, "--out"), "");
}

TEST(ToolOptions, AMissingFileCannotBeRead) {
    EXPECT_FALSE(tools::readWholeFile("/nonexistent/recipe.tsv"));
}

}  // namespace
