// The host's command line: every option in both spellings, and the errors.
#include "host/host_options.h"

#include <gtest/gtest.h>

namespace {

// One argument list mixes both spellings, so a value taken from the wrong place would also upset
// the options after it.
TEST(HostOptions, ReadsEveryOptionWithSeparateOrInlineValues) {
    const HostOptionsResult r =
        parseHostOptions({"--headless", "--size", "375x667", "--scenario=play.txt", "--content",
                          "content/demo", "--data-dir=/tmp/d", "--density", "2.5"});
    // Stops the test here when parsing fails, since the option checks below would only repeat that
    // failure.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.viewSize, engine::Size(375, 667));
    EXPECT_EQ(r.options.scenarioFile, "play.txt");
    EXPECT_EQ(r.options.contentDir, "content/demo");
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    // Exact comparison is fine because 2.5 has an exact binary form; a value such as 0.1 would
    // need the f suffix to match.
    EXPECT_EQ(r.options.density, 2.5f);
    EXPECT_FALSE(r.options.help);
    EXPECT_TRUE(parseHostOptions({"--help"}).options.help);
    // With no --size the view size stays empty rather than holding some default, so a caller can
    // tell that none was asked for.
    EXPECT_FALSE(parseHostOptions({}).options.viewSize);
}

// Neither command line passes --headless; the parser must turn it on itself for both modes.
TEST(HostOptions, TourAndStoryboardRunHeadless) {
    const HostOptionsResult tour = parseHostOptions({"--tour=t.png"});
    ASSERT_EQ(tour.error, "");
    EXPECT_EQ(tour.options.tourFile, "t.png");
    EXPECT_TRUE(tour.options.headless);
    const HostOptionsResult board =
        parseHostOptions({"--storyboard", "2A", "--choose=2", "--out", "b.png"});
    ASSERT_EQ(board.error, "");
    EXPECT_EQ(board.options.storyboardScene, "2A");
    EXPECT_EQ(board.options.choose, 2);
    EXPECT_EQ(board.options.outFile, "b.png");
    EXPECT_TRUE(board.options.headless);
    // Leaving out --choose gives the first option, 1.
    EXPECT_EQ(parseHostOptions({"--storyboard", "2", "--out", "b.png"}).options.choose, 1);
    EXPECT_EQ(parseHostOptions({"--storyboard", "2", "--choose", "both", "--out", "b.png"})
                  .options.choose,
              kChooseBoth);
}

// --scene alone leaves headless off, unlike --tour and --storyboard, yet it may be combined with
// --headless and --scenario.
TEST(HostOptions, SceneAndStepStartTheStoryInAWindowOrHeadless) {
    const HostOptionsResult scene = parseHostOptions({"--scene", "2A", "--step=4"});
    ASSERT_EQ(scene.error, "");
    EXPECT_EQ(scene.options.startScene, "2A");
    EXPECT_EQ(scene.options.startStep, 4);
    EXPECT_FALSE(scene.options.headless);
    // 0 stands for no --step given, which is why the error table below refuses an explicit --step
    // 0.
    EXPECT_EQ(parseHostOptions({"--scene", "3"}).options.startStep, 0);
    EXPECT_EQ(parseHostOptions({"--headless", "--scene", "3", "--scenario", "s.txt"}).error, "");
}

TEST(HostOptions, RejectsWhatItCannotRead) {
    // Each row pairs the arguments with a fragment of the expected error. The sizes cover a
    // missing height, a zero width (0x10), a negative height and trailing text. Later rows hold
    // options that are valid alone but clash or lack a partner, such as --step without --scene.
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
        {{"--storyboard", "2"}, "--storyboard needs --out"},
        {{"--storyboard", "2", "--choose", "3", "--out", "b.png"}, "--choose takes 1, 2 or both"},
        {{"--scene"}, "--scene needs a scene id"},
        {{"--scene", "2", "--step", "0"}, "--step needs a row number"},
        {{"--scene", "2", "--step", "x"}, "--step needs a row number"},
        {{"--step", "3"}, "--step belongs to --scene"},
        {{"--scene", "2", "--demo"}, "not with --tour, --storyboard or --demo"},
        {{"--scene", "2", "--storyboard", "2", "--out", "b.png"}, "not with --tour"},
        {{"--out", "b.png"}, "belong to --storyboard"},
        {{"--tour", "t.png", "--storyboard", "2", "--out", "b.png"}, "go alone"},
        {{"--tour", "t.png", "--scenario", "s.txt"}, "without --scenario or --demo"},
    };
    for (const auto& [args, expected] : cases) {
        // Labels a failure with the row's first argument, so no row's argument list may be empty.
        SCOPED_TRACE(args.front());
        // Searches for the fragment anywhere in the message, so the wording around it can change
        // freely. An accepted command line fails too, as an empty error contains no fragment.
        EXPECT_NE(parseHostOptions(args).error.find(expected), std::string::npos)
            << parseHostOptions(args).error;
    }
}

}  // namespace
