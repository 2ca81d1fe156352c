// The window's remembered place: the file's lines read back, damaged files read as none, the
// folder follows XDG_CONFIG_HOME, and a save makes its folder.
#include "host/window_memory.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Round-trips a window placement through its text form in memory, then through a real file. The
// parser gives an empty result when the place or size is unusable, while missing or nonsense frame
// widths only become zero. The last test redirects XDG_CONFIG_HOME and HOME, which the whole
// process shares, so it must run through to its closing lines to put them back.
TEST(WindowMemory, ReadsBackWhatItWroteAndRefusesDamagedText) {
    // A negative x is a valid place, unlike a negative width or height, which the table below
    // expects to be refused.
    const WindowPlacement placement{-20, 35, 421, 749, true};
    const auto back = parseWindowPlacement(formatWindowPlacement(placement));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, -20);
    EXPECT_EQ(back->y, 35);
    EXPECT_EQ(back->width, 421);
    EXPECT_EQ(back->height, 749);
    EXPECT_TRUE(back->fullscreen);

    struct Case {
        const char* what;
        const char* text;
    } damaged[] = {
        {"empty", ""},
        {"a field missing", "x 1\ny 2\nwidth 3\nheight 4\n"},
        {"a zero size", "x 1\ny 2\nwidth 0\nheight 4\nfullscreen 0\n"},
        {"a negative size", "x 1\ny 2\nwidth 300\nheight -4\nfullscreen 0\n"},
        {"a number out of range", "x 99999999999\ny 2\nwidth 3\nheight 4\nfullscreen 0\n"},
        {"words for numbers", "x left\ny 2\nwidth 3\nheight 4\nfullscreen 0\n"},
    };
    for (const Case& c : damaged) {
        // All rows fail on the same line, so the trace tells which one it was.
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(parseWindowPlacement(c.text));
    }
}

TEST(WindowMemory, TheFrameIsKeptBesideThePlaceAndAFileWithoutItReadsAsNoFrame) {
    const WindowPlacement framed{101, 120, 421, 749, false, 20, 1, 1, 1};
    const auto back = parseWindowPlacement(formatWindowPlacement(framed));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frameTop, 20);
    EXPECT_EQ(back->frameLeft, 1);
    EXPECT_EQ(back->frameBottom, 1);
    EXPECT_EQ(back->frameRight, 1);
    // A file written before frames were kept, and one with nonsense widths: no frame.
    for (const char* text : {"x 1\ny 2\nwidth 3\nheight 4\nfullscreen 0\n",
                             "x 1\ny 2\nwidth 3\nheight 4\nfullscreen 0\nframe_top -5\n"
                             "frame_left 99999\n"}) {
        const auto old = parseWindowPlacement(text);
        // The place must still be read: frame_top -5 and frame_left 99999 cost only the frame,
        // both becoming 0.
        ASSERT_TRUE(old) << text;
        EXPECT_EQ(old->frameTop, 0);
        EXPECT_EQ(old->frameLeft, 0);
    }
}

TEST(WindowMemory, LivesInTheConfigurationFolderAndSavingMakesIt) {
    const TempFolder scratch("hb_window_memory");
    const std::filesystem::path dir = scratch.dir();
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied before the first setenv, which may invalidate the pointer getenv returned; afterwards
    // oldConfig only tells whether the variable was set.
    const std::string saved = oldConfig ? oldConfig : "";
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    const std::string file = windowPlacementFile();
    EXPECT_EQ(file, (dir / "hollowbright" / "window.conf").string());
    EXPECT_FALSE(loadWindowPlacement(file)) << "no file yet";
    ASSERT_TRUE(saveWindowPlacement(file, {10, 20, 375, 667, false}));
    const auto back = loadWindowPlacement(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 375);
    // A finished save leaves no .part file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));

    setenv("XDG_CONFIG_HOME", "relative/path", 1);  // not absolute: ignored, as XDG says
    // With the relative path ignored, the fallback is .config under HOME, so HOME must be a known
    // folder here.
    setenv("HOME", dir.c_str(), 1);
    EXPECT_EQ(windowPlacementFile(), (dir / ".config" / "hollowbright" / "window.conf").string());
    if (oldConfig) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
