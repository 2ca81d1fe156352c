// The host's command line: every option in both spellings, and the errors.
#include "host/host_options.h"

#include <gtest/gtest.h>

namespace {

TEST(HostOptions, ReadsEveryOptionWithSeparateOrInlineValues) {
    const HostOptionsResult r =
        parseHostOptions({"--headless", "--size", "375x667", "--scenario=play.txt", "--content",
                          "content/demo", "--data-dir=/tmp/d", "--density", "2.5"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.viewSize, engine::Size(375, 667));
    EXPECT_EQ(r.options.scenarioFile, "play.txt");
    EXPECT_EQ(r.options.contentDir, "content/demo");
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.density, 2.5f);
    EXPECT_FALSE(r.options.help);
    EXPECT_TRUE(parseHostOptions({"--help"}).options.help);
    EXPECT_FALSE(parseHostOptions({}).options.viewSize);
}

TEST(HostOptions, RejectsWhatItCannotRead) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--size", "750"}, "not WxH"},
        {{"--size", "0x10"}, "not WxH"},
        {{"--size", "10x-5"}, "not WxH"},
        {{"--size", "10x10px"}, "not WxH"},
        {{"--density", "-1"}, "not a positive number"},
        {{"--density=abc"}, "not a positive number"},
        {{"--scenario"}, "--scenario needs a path"},
        {{"--data-dir="}, "--data-dir needs a path"},
        {{"--headless=1"}, "takes no value"},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"stray"}, "unknown option \"stray\""},
    };
    for (const auto& [args, expected] : cases) {
        SCOPED_TRACE(args.front());
        EXPECT_NE(parseHostOptions(args).error.find(expected), std::string::npos)
            << parseHostOptions(args).error;
    }
}

}  // namespace
