// The desktop host bridge: metrics from the host's options, review requests counted, and the
// process-wide bridge replaced by an installed one.
#include <gtest/gtest.h>

#include "game/platform/DesktopHostBridge.h"

#include "engine/core/clock.h"
#include "engine/services/service_call_log.h"

namespace {

// The name becomes the last part of the generated test's name, so it must be unique and made of
// letters, digits or underscores.
struct ArgumentCase {
    const char* name;
    std::vector<std::string> args;
    float density;
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ArgumentCase; a failing case is then reported by its name instead of a dump of its bytes.
void PrintTo(const ArgumentCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopMetricsFromArguments : public testing::TestWithParam<ArgumentCase> {};

TEST_P(DesktopMetricsFromArguments, ReadsDensityAndSize) {
    const auto& c = GetParam();
    std::string error;
    auto metrics = DesktopHostBridge::metricsFromArguments(c.args, error);
    // The result converts to false on failure, so the test has to stop here before the metrics are
    // dereferenced; the error text explains the failure.
    ASSERT_TRUE(metrics) << error;
    EXPECT_FLOAT_EQ(metrics->density, c.density);
    EXPECT_EQ(metrics->screenWidth, c.width);
    EXPECT_EQ(metrics->screenHeight, c.height);
}

// An option that is absent keeps its default: OtherOptions gives a size but no density, so it
// expects 2.0 with 720 by 1280.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopMetricsFromArguments,
    testing::Values(
        ArgumentCase{"Defaults", {}, 2.0f, 750, 1334},
        ArgumentCase{
            "SeparateValues", {"--density", "3.5", "--size", "1080x2340"}, 3.5f, 1080, 2340},
        ArgumentCase{"JoinedValues", {"--density=1.5", "--size=640x1136"}, 1.5f, 640, 1136},
        // the host's own options pass through untouched
        ArgumentCase{
            "OtherOptions", {"--content", "/tmp/x", "--size", "720x1280"}, 2.0f, 720, 1280}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

TEST(DesktopMetricsFromArguments, RejectsUnreadableValuesNamingTheOption) {
    // The rows cover a missing value, text, zero, a negative number, trailing characters, and
    // sizes with one, three, empty or zero dimensions, in both the separate and the joined form.
    const std::vector<std::vector<std::string>> bad = {
        {"--density"},          {"--density", "abc"}, {"--density", "0"},  {"--density=-2"},
        {"--density", "2.0x"},  {"--size", "1080"},   {"--size", "0x100"}, {"--size=10x"},
        {"--size", "10x20x30"}, {"--size"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(DesktopHostBridge::metricsFromArguments(args, error)) << args.back();
        // Six characters are enough to tell the options apart and drop a joined value:
        // "--density=-2" is searched for as "--dens" and "--size=10x" as "--size".
        EXPECT_NE(error.find(args.front().substr(0, 6)), std::string::npos) << error;
    }
}

TEST(DesktopHostBridge, ReportsItsMetricsAndCountsReviewRequests) {
    DesktopHostBridge bridge({2.75f, 1080, 2400});
    EXPECT_FLOAT_EQ(bridge.getDensity(), 2.75f);
    EXPECT_EQ(bridge.getScreenWidth(), 1080);
    EXPECT_EQ(bridge.getScreenHeight(), 2400);
    testing::internal::CaptureStdout();
    bridge.showPopupReview();
    bridge.showPopupReview();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(bridge.reviewRequestCount(), 2);
    EXPECT_EQ(out, "host: review prompt requested\nhost: review prompt requested\n");
}

TEST(DesktopHostBridge, WritesTheReviewPromptToTheServiceCallRecord) {
    engine::VirtualClock clock(60);
    // 90 frames at 60 per second put the clock at 1.5 s, which the record prints as t=1.500.
    clock.advanceFrames(90);
    engine::ServiceCallLog& calls = engine::ServiceCallLog::instance();
    calls.start(clock);
    DesktopHostBridge bridge({});
    testing::internal::CaptureStdout();
    bridge.showPopupReview();
    testing::internal::GetCapturedStdout();
    const std::vector<engine::ServiceCall> recorded = calls.takeUnread();
    calls.stop();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(engine::ServiceCallLog::lineOf(recorded[0]), "t=1.500 review prompt");
}

// A bridge whose answers show that the installed one is asked.
class FixedBridge : public HostBridge {
  public:
    // These answers differ from the desktop defaults of 2.0 and 1334, so a reading shows which
    // bridge gave it.
    float getDensity() override { return 4.0f; }
    int getScreenWidth() override { return 11; }
    int getScreenHeight() override { return 22; }
    void showPopupReview() override { ++reviews; }
    int reviews = 0;
};

TEST(HostBridge, CurrentIsTheDesktopDefaultUntilAnotherIsInstalled) {
    // The bridge is shared by the whole process, so the test first returns to the default whatever
    // ran before it.
    HostBridge::install(nullptr);
    EXPECT_FLOAT_EQ(HostBridge::current().getDensity(), 2.0f);
    EXPECT_EQ(HostBridge::current().getScreenHeight(), 1334);

    auto fixed = std::make_unique<FixedBridge>();
    // Ownership moves into install, so this pointer is kept to read the counter and is not used
    // after the last install replaces the bridge.
    FixedBridge* raw = fixed.get();
    HostBridge::install(std::move(fixed));
    EXPECT_FLOAT_EQ(HostBridge::current().getDensity(), 4.0f);
    HostBridge::current().showPopupReview();
    EXPECT_EQ(raw->reviews, 1);
    HostBridge::install(nullptr);
}

}  // namespace
