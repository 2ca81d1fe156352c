// The desktop's house ad network: loads with fill, no fill and delay, reports on the next
// frame, the banner and the interstitial, the interstitial holding the stage until closed, and
// the record the scenarios print.
#include "game/platform/HouseAdClient.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/core/stage.h"
#include "engine/services/service_call_log.h"
#include "tests/support/recording_ad_listener.h"

namespace {

class HouseAds : public testing::Test {
  protected:
    // The stage is a singleton, so each test ends whatever loop is left on it and builds a new one
    // with its own clock and an empty running scene.
    void SetUp() override {
        engine::Stage& stage = engine::Stage::instance();
        stage.end();
        stage.startLoop();
        // View and design size are equal, so a design point and its view pixel have the same
        // numbers and the expected rectangles can be written directly.
        stage.setViewSize({750, 1334});
        stage.setDesignResolution({750, 1334});
        auto clock = std::make_unique<engine::VirtualClock>(60);
        // The stage takes ownership of the clock; this plain pointer is what lets advance move
        // time on by hand.
        clock_ = clock.get();
        stage.setClock(std::move(clock));
        stage.runScene(engine::Node::create());
    }
    void TearDown() override { engine::Stage::instance().end(); }

    // The listener is set before initialise, an order the service call record test relies on. It
    // is a fixture member and so outlives the client a test holds locally.
    std::unique_ptr<HouseAdClient> makeClient(HouseAdClient::Fill fill) {
        auto client = std::make_unique<HouseAdClient>(HouseAdClient::Settings{fill, nullptr});
        client->setListener(&listener_);
        client->initialise();
        return client;
    }
    // Time and stage move together one frame at a time, so work due on a given frame runs on that
    // frame instead of being lumped into one large step. Zero frames does nothing.
    void advance(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock_->advanceFrames(1);
            engine::Stage::instance().frame();
        }
    }
    // A tap in view pixels at a design point (the view is the design size).
    void tap(engine::Vec2 design) {
        engine::Stage& stage = engine::Stage::instance();
        // Press and release are handled in separate frames, so one tap moves the clock on by two
        // frames.
        stage.queueTouchDown(0, stage.designToView(design));
        advance();
        stage.queueTouchUp(0, stage.designToView(design));
        advance();
    }

    RecordingAdListener listener_;
    engine::VirtualClock* clock_ = nullptr;
};

TEST_F(HouseAds, LoadsByTheFillItWasGiven) {
    struct Case {
        HouseAdClient::Fill fill;
        // The frame on which both answers arrive, counted from the cache calls. Slow takes 360
        // frames, which is 6 s at 60 frames per second.
        int framesToAnswer;
        std::vector<std::string> reports;
        bool available;
    };
    const std::vector<Case> cases = {
        {HouseAdClient::Fill::Fill, 1, {"received home", "received interstitial_ad"}, true},
        {HouseAdClient::Fill::None, 1, {"failed home no fill", "failed interstitial_ad no fill"}, false},
        {HouseAdClient::Fill::Slow, 360, {"received home", "received interstitial_ad"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HouseAdClient::nameOf(c.fill));
        // The listener is shared by all the cases, so the reports of the previous one are dropped
        // first.
        listener_.reports.clear();
        auto client = makeClient(c.fill);
        client->cache("home");
        client->cache("interstitial_ad");
        EXPECT_TRUE(listener_.reports.empty());  // never at once
        // Stops one frame short of the answer: 359 frames for Slow, none for the other two. The
        // single frame after it must then bring both reports, which pins the delay exactly.
        advance(c.framesToAnswer - 1);
        EXPECT_TRUE(listener_.reports.empty());
        advance();
        EXPECT_EQ(listener_.reports, c.reports);
        EXPECT_EQ(client->isAvailable("interstitial_ad"), c.available);
        EXPECT_FALSE(client->isAvailable("other"));
    }
}

TEST_F(HouseAds, ShowsTheBannerAtTheBottomOnceLoaded) {
    // The second setting is a function giving the banner's size; makeClient passes null there, so
    // this test builds its own client.
    auto client = std::make_unique<HouseAdClient>(
        HouseAdClient::Settings{HouseAdClient::Fill::Fill, [] { return engine::Size{560, 88}; }});
    client->setListener(&listener_);
    client->initialise();
    client->show("home");  // not loaded yet
    advance();
    EXPECT_EQ(listener_.reports, std::vector<std::string>{"failed home the ad has not loaded"});
    EXPECT_FALSE(client->isBannerShown());
    client->cache("home");
    advance();
    client->show("home");
    client->show("home");
    EXPECT_TRUE(client->isBannerShown());
    EXPECT_TRUE(client->isAvailable("home"));  // a banner stays loaded
    // The banner is centred on the bottom edge: (750 - 560) / 2 = 95 from the left.
    EXPECT_EQ(client->bannerRect(), engine::Rect(95, 0, 560, 88));
    // Unlike the interstitial, a banner leaves the game running.
    EXPECT_FALSE(engine::Stage::instance().isHeld());
}

TEST_F(HouseAds, TheInterstitialHoldsTheStageUntilItsCloseButton) {
    auto client = makeClient(HouseAdClient::Fill::Fill);
    client->cache("interstitial_ad");
    advance();
    int ticks = 0;
    // An interval of 0 fires on every frame the scene runs, so the counter stands still exactly
    // while the stage is held.
    engine::Stage::instance().runningScene()->every("t", 0, [&](float) { ++ticks; });
    // Drops the report of the load, so the later comparisons list just what showing and closing
    // produce.
    listener_.reports.clear();
    client->show("interstitial_ad");
    EXPECT_FALSE(client->isAvailable("interstitial_ad"));  // used up by showing it
    advance();
    EXPECT_EQ(listener_.reports, std::vector<std::string>{"willPresent interstitial_ad"});
    EXPECT_TRUE(engine::Stage::instance().isHeld());
    // Read once the hold is in place, as the frame that brought the report may itself have ticked.
    const int ticksHeld = ticks;

    // The middle of the screen. Neither this tap nor a further second of frames may close the ad
    // or let the scene tick.
    tap({375, 667});  // beside the close button
    advance(60);
    EXPECT_TRUE(client->isInterstitialShown());
    EXPECT_EQ(ticks, ticksHeld);

    const engine::Rect close = client->closeButtonRect();
    // The button is 88 square and sits 24 in from the top right corner, so its origin is (638,
    // 1222) and the tap below lands on its centre at (682, 1266).
    EXPECT_EQ(close, engine::Rect(750 - 24 - 88, 1334 - 24 - 88, 88, 88));
    tap({close.midX(), close.midY()});
    EXPECT_FALSE(client->isInterstitialShown());
    // The ad is gone as soon as the tap is handled, but the dismissal reports and the scene's next
    // tick are checked after one more frame.
    advance();
    EXPECT_EQ(listener_.reports,
              (std::vector<std::string>{"willPresent interstitial_ad", "willDismiss interstitial_ad",
                                        "didDismiss interstitial_ad"}));
    EXPECT_FALSE(engine::Stage::instance().isHeld());
    EXPECT_GT(ticks, ticksHeld);
    // With no interstitial up there is nothing to close, and the call says so by returning false.
    EXPECT_FALSE(client->closeInterstitial());

    // Shown again only once cached again.
    client->show("interstitial_ad");
    advance();
    EXPECT_EQ(listener_.reports.back(), "failed interstitial_ad the ad has not loaded");
    EXPECT_FALSE(client->isInterstitialShown());
}

TEST_F(HouseAds, RecordsWhatItWasAskedAndDid) {
    auto client = makeClient(HouseAdClient::Fill::Fill);
    client->cache("home");
    advance();
    client->show("home");
    // The first line gives the present state, and the indented lines list the requests and loads
    // in the order they happened.
    EXPECT_EQ(client->recordText(),
              "ads: fill; home loaded; interstitial_ad not loaded; banner shown\n"
              "  initialise\n  cache home\n  loaded home\n  show home\n");
}

// The game's calls, as the service call record of a headless run shows them; the network's own
// loads and reports are not the game's calls and stay out of it.
TEST_F(HouseAds, WritesTheGamesCallsToTheServiceCallRecord) {
    engine::ServiceCallLog& calls = engine::ServiceCallLog::instance();
    // Recording starts before the client is made, because makeClient already sets the listener and
    // initialises, and both calls are expected in the record.
    calls.start(*clock_);
    auto client = makeClient(HouseAdClient::Fill::Fill);
    client->cache("interstitial_ad");
    // Asked before and after the frame that loads the ad, so the same question is recorded as "no"
    // at 0.000 and "yes" at 0.017, which is 1/60 s rounded.
    client->isAvailable("interstitial_ad");
    advance();
    client->isAvailable("interstitial_ad");
    client->show("interstitial_ad");
    client->setListener(nullptr);
    std::vector<std::string> lines;
    for (const engine::ServiceCall& call : calls.takeUnread())
        lines.push_back(engine::ServiceCallLog::lineOf(call));
    // The log is shared by the process, so recording is stopped before the test ends.
    calls.stop();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "t=0.000 ad listener set",
                         "t=0.000 ad initialise",
                         R"(t=0.000 ad cache "interstitial_ad")",
                         R"(t=0.000 ad available "interstitial_ad" no)",
                         R"(t=0.017 ad available "interstitial_ad" yes)",
                         R"(t=0.017 ad show "interstitial_ad")",
                         "t=0.017 ad listener cleared",
                     }));
}

// Names match exactly, including case; anything else, the empty string too, gives no value rather
// than a default fill.
TEST_F(HouseAds, ReadsItsFillByName) {
    EXPECT_EQ(HouseAdClient::fillFromName("fill"), HouseAdClient::Fill::Fill);
    EXPECT_EQ(HouseAdClient::fillFromName("none"), HouseAdClient::Fill::None);
    EXPECT_EQ(HouseAdClient::fillFromName("slow"), HouseAdClient::Fill::Slow);
    EXPECT_EQ(HouseAdClient::fillFromName("Fill"), std::nullopt);
    EXPECT_EQ(HouseAdClient::fillFromName(""), std::nullopt);
}

}  // namespace
