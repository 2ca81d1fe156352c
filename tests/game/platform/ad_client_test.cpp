// The ad-client interface: the do-nothing client records what the game asked, never offers an
// ad, and keeps the listener it was given; the listener's call-backs default to doing nothing.
#include <gtest/gtest.h>

#include "game/platform/NullAdClient.h"

namespace {

TEST(NullAdClient, RecordsCallsInOrderAndNeverHasAnAd) {
    NullAdClient client;
    AdListener listener;
    client.initialise();
    client.cache(AdClient::kBannerAd);
    client.cache(AdClient::kInterstitialAd);
    client.setListener(&listener);
    EXPECT_FALSE(client.isAvailable(AdClient::kInterstitialAd));
    client.show(AdClient::kBannerAd);

    // The banner's name is "home". Questions such as isAvailable are recorded along with commands,
    // and setListener is recorded without saying which listener it was given.
    const std::vector<NullAdClient::Call> expected = {
        {"initialise", ""},
        {"cache", "home"},
        {"cache", "interstitial_ad"},
        {"setListener", ""},
        {"isAvailable", "interstitial_ad"},
        {"show", "home"},
    };
    EXPECT_EQ(client.calls(), expected);
    EXPECT_EQ(client.listener(), &listener);
    // Clearing the listener comes after the list was compared, so it does not appear among the
    // expected calls.
    client.setListener(nullptr);
    EXPECT_EQ(client.listener(), nullptr);
}

// A listener overriding two call-backs; the others keep their do-nothing default.
class CountingListener : public AdListener {
  public:
    void adViewDidReceiveAd(const std::string& name) override { received += name + ";"; }
    void reward(const std::string& name, const std::string& currency, double amount) override {
        // The amount is cut to a whole number before printing. 5.0 gives "5", where std::to_string
        // on the double would give "5.000000".
        rewarded = name + ":" + currency + ":" + std::to_string(static_cast<int>(amount));
    }
    // Names are appended, each with a semicolon, so a call-back that ran twice would read
    // "home;home;" and be noticed.
    std::string received;
    std::string rewarded;
};

TEST(AdListener, DispatchesThroughTheBaseToOverridesOnly) {
    CountingListener counting;
    // The calls go through a base reference, as a client would make them, so the overrides are
    // reached by virtual dispatch.
    AdListener& listener = counting;
    listener.adViewDidReceiveAd("home");
    listener.adViewDidFailToReceiveAdWithError("home", "no fill");
    listener.adViewWillPresentScreen("interstitial_ad");
    listener.adViewDidDismissScreen("interstitial_ad");
    listener.adViewWillDismissScreen("interstitial_ad");
    listener.adViewWillLeaveApplication("home");
    listener.reward("interstitial_ad", "coins", 5.0);
    EXPECT_EQ(counting.received, "home;");
    EXPECT_EQ(counting.rewarded, "interstitial_ad:coins:5");
}

TEST(AdClient, CurrentIsADoNothingClientUntilAnotherIsInstalled) {
    // Installing null brings back the do-nothing client, whatever an earlier test had left
    // installed.
    AdClient::install(nullptr);
    auto* null = dynamic_cast<NullAdClient*>(&AdClient::current());
    ASSERT_NE(null, nullptr);
    AdClient::current().cache("home");
    EXPECT_EQ(null->calls().back(), (NullAdClient::Call{"cache", "home"}));
    // The recorded cache call should not carry over to other tests, so the default is installed
    // afresh.
    AdClient::install(nullptr);
}

}  // namespace
