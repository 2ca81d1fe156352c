// Device services: vibration, message boxes, links and log lines are recorded; links other than
// http, https and file are refused; nothing opens or blocks in headless mode.
#include "engine/services/device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/resources/resource_files.h"
#include "tests/support/temp_folder.h"

using engine::Device;

namespace {

// Runs a Device whose link opener is swapped for a lambda that stores the URL in `opened` and
// reports success, so a test can tell what the device allowed from what it handed on. Return
// values, the lists in record() and the text captured from stderr are checked against each other.
// gtest builds a new fixture for each test, so records start afresh. The content pack's root is
// process-wide instead, so the test that moves it also sets it again at its end.
class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device.setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    Device device;
    std::vector<std::string> opened;
};

TEST_F(DeviceTest, VibrationIsRecordedAndPassedOn) {
    std::vector<double> heard;
    device.setVibrationListener([&](double seconds) { heard.push_back(seconds); });
    // A plain test for seconds <= 0 would let NaN through, since ordered comparisons with NaN are
    // false, and infinity too. Both must be dropped along with zero and the negative value,
    // leaving 0.5 and 2.0 in order.
    for (double seconds : {0.5, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), 2.0}) {
        device.vibrate(seconds);
    }
    EXPECT_EQ(device.record().vibrations, (std::vector<double>{0.5, 2.0}));
    EXPECT_EQ(heard, device.record().vibrations);
}

TEST_F(DeviceTest, MessageBoxWithoutAWindowIsPrintedAndRecorded) {
    for (bool headless : {true, false}) {
        device.clearRecord();
        device.setHeadless(headless);
        testing::internal::CaptureStderr();
        device.showMessageBox("Username cannot be empty", "Warning");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "message box: Warning: Username cannot be empty\n");
        ASSERT_EQ(device.record().messageBoxes.size(), 1u);
        EXPECT_EQ(device.record().messageBoxes[0].title, "Warning");
        EXPECT_EQ(device.record().messageBoxes[0].message, "Username cannot be empty");
        EXPECT_FALSE(device.record().messageBoxes[0].shown);
    }
}

TEST_F(DeviceTest, OnlyWebAndFileLinksOpen) {
    struct Case {
        std::string url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/terms", true},
        {"HTTP://example.org/", true},
        {"file:///tmp/privacy.html", false},  // outside the content pack
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"intent://scan/#Intent;end", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"", false},
        {"https-evil://x", false},
        {"1http://x", false},
        {"https://example.org/\nrm -rf", false},
        {std::string("https://a\0b", 11), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        testing::internal::CaptureStderr();
        EXPECT_EQ(device.openUrl(c.url), c.allowed);
        const std::string line = testing::internal::GetCapturedStderr();
        EXPECT_EQ(line.empty(), c.allowed) << line;
        EXPECT_EQ(device.record().urls.back().allowed, c.allowed);
    }
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.org/terms", "HTTP://example.org/"}));
}

TEST_F(DeviceTest, FileLinksOpenOnlyInsideTheContentPack) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    std::filesystem::create_directories(folder.dir() / "pack/res");
    folder.write("pack/res/page one.html", "<p>account</p>");
    folder.write("outside.html", "<p>not the pack</p>");
    // The link's own path lies inside the pack and only its target lies outside, so a check on the
    // path's text alone would accept it.
    std::filesystem::create_symlink(folder.file("outside.html"), folder.file("pack/res/link.html"));
    engine::ResourceFiles::instance().setRoot(folder.file("pack"));
    const std::string pack = std::filesystem::canonical(folder.file("pack")).string();
    // The accepted rows reach one file, `page one.html`, with an empty host, with localhost in
    // mixed case and with no host part. `%20` is decoded, and `#top` and `?x=1` do not count
    // towards the file name.
    const struct {
        std::string url;
        bool allowed;
    } cases[] = {
        {"file://" + pack + "/res/page%20one.html", true},
        {"file://LocalHost" + pack + "/res/page%20one.html#top", true},
        {"file:" + pack + "/res/page%20one.html?x=1", true},
        {"file://" + pack + "/res/../../outside.html", false},          // climbs out
        {"file://" + pack + "/res/%2e%2e/%2e%2e/outside.html", false},  // climbs out, escaped
        {"file://" + pack + "/res/link.html", false},                   // a link pointing out
        {"file://" + pack + "/res/missing.html", false},
        {"file://" + pack + "/res", false},                             // a folder
        {"file://example.org" + pack + "/res/page%20one.html", false},  // another host
        {"file://" + pack + "/res/page%00one.html", false},
        {"file://" + pack + "/res/page%2", false},
        {"file:///etc/passwd", false},
        {"file:relative.html", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        testing::internal::CaptureStderr();
        EXPECT_EQ(device.openUrl(c.url), c.allowed);
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(opened.size(), 3u);
    // The root sits in a singleton that outlives this test, so later tests would otherwise inherit
    // this folder.
    engine::ResourceFiles::instance().setRoot(".");
}

TEST_F(DeviceTest, RefusedLinksArePrintedWithoutControlCharacters) {
    testing::internal::CaptureStderr();
    // ESC ]0; up to BEL is the terminal sequence that sets a window's title. Printed raw it would
    // act on the terminal, so each control byte must come out as visible text such as \x1b.
    device.openUrl("x:\x1b]0;title\a");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "open link: refused (only http and https links and file links into the content pack "
              "open): x:\\x1b]0;title\\x07\n");
}

TEST_F(DeviceTest, HeadlessLinksAreRecordedButNotOpened) {
    device.setHeadless(true);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(device.openUrl("https://example.org/account"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not opened"), std::string::npos);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(device.record().urls.size(), 1u);
    // Allowed and opened are separate facts: the link passes the check, yet the opener is not
    // called and openUrl returns false.
    EXPECT_TRUE(device.record().urls[0].allowed);
    EXPECT_FALSE(device.record().urls[0].opened);
}

TEST_F(DeviceTest, ABrowserThatFailsIsReported) {
    device.setUrlOpener([](const std::string&) { return false; });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(device.openUrl("https://example.org/"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("did not open"), std::string::npos);
}

TEST_F(DeviceTest, DebugLogWritesOneTaggedLine) {
    testing::internal::CaptureStderr();
    // Used as a printf format, this text would make `%s` and `%n` reach for arguments nobody
    // passed, so it has to come out character for character.
    device.debugLog("hollowbright", "started %s %n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "D/hollowbright: started %s %n\n");
    ASSERT_EQ(device.record().logLines.size(), 1u);
    EXPECT_EQ(device.record().logLines[0].tag, "hollowbright");
}

}  // namespace
