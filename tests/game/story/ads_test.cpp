// Advertising in the game: the banner shown on each load report, the interstitial before the
// chapters from the third on (and none before the first two), an interstitial that is not ready
// skipped, the sound paused under it and given back when it closes, fails or never shows, and a
// new one cached after each.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/services/audio_player.h"
#include "engine/services/audio_resource_paths.h"
#include "game/app/BackgroundLayer.h"
#include "game/app/GameScene.h"
#include "game/base/InterstitialSound.h"
#include "game/base/SoundController.h"
#include "game/state/EntryInterstitial.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/platform/HouseAdClient.h"
#include "game/platform/NullAdClient.h"
#include "game/screens/Layer_EndGameScene.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// A network whose interstitial is always ready; what happens after show is up to the test.
class ReadyClient : public NullAdClient {
  public:
    bool isAvailable(const std::string& name) override {
        NullAdClient::isAvailable(name);
        return true;
    }
};

class AdsTest : public ScreensTest {
  protected:
    void TearDown() override {
        scene_ = nullptr;
        ScreensTest::TearDown();
        AdClient::install(std::make_unique<NullAdClient>());
        interstitial_sound::resumeAfterInterstitial();
    }
    // The root scene with its BackgroundLayer (the listener), its first screen taken away, and
    // the launch's calls to the client.
    void launch(std::unique_ptr<AdClient> client) {
        engine::resolveAudioThroughResourceFiles();  // as the launch does: the pack's sounds
        AdClient::install(std::move(client));
        scene_ = GameScene::createScene();
        ASSERT_NE(scene_, nullptr);
        harness().runScene(scene_);
        for (engine::Node* child : std::vector<engine::Node*>(scene_->children())) {
            if (child->typeName() != "BackgroundLayer") child->removeFromParent();
        }
        AdClient& ads = AdClient::current();
        ads.initialise();
        ads.cache(AdClient::kBannerAd);
        ads.cache(AdClient::kInterstitialAd);
        harness().advanceFrames(1);
    }
    HouseAdClient* launchHouseAds(HouseAdClient::Fill fill) {
        auto client = std::make_unique<HouseAdClient>(HouseAdClient::Settings{fill, nullptr});
        HouseAdClient* ads = client.get();
        launch(std::move(client));
        return ads;
    }
    BackgroundLayer* background() const {
        return dynamic_cast<BackgroundLayer*>(scene_->children().front());
    }
    // Finishes `scene` on the end-of-chapter screen and goes on to the main chapter it offers,
    // up to the moment the story player has been built.
    void goOnAfter(const std::string& scene) {
        for (engine::Node* child : std::vector<engine::Node*>(scene_->children())) {
            if (child->typeName() != "BackgroundLayer") child->removeFromParent();
        }
        game().setCurrentGameScene(scene);
        auto* end = Layer_EndGameScene::create();
        ASSERT_NE(end, nullptr);
        scene_->addChild(end, Layer_EndGameScene::kZInRootScene);
        harness().advanceFrames(1);
        end->onClickMainMenu(nullptr);
        harness().advanceSeconds(0.55);
        ASSERT_EQ(screensIn("Layer_GamePlay"), 1);
    }
    // A story player built with an interstitial due (a flag kept over a restart), continuing
    // chapter 5 at its first step, which starts its music.
    void continueChapterFiveWithAnInterstitialDue() {
        SoundController::getInstance().playMainSound();
        game().setCurrentGameScene("5");
        game().setCurrentGameStepInScene(1, "5");
        game().setNeedShowInterstitialAd(true);
        entry_interstitial::claim();  // as the continue button does
        auto* play = Layer_GamePlay::create();
        ASSERT_NE(play, nullptr);
        scene_->addChild(play, Layer_GamePlay::kZInRootScene);
    }
    int screensIn(const std::string& type) const {
        int n = 0;
        for (engine::Node* child : scene_->children()) n += child->typeName() == type;
        return n;
    }
    int coversIn() const {
        int n = 0;
        for (engine::Node* child : scene_->children()) n += child->zOrder() == 19;
        return n;
    }
    static const engine::AudioRecord& audio() { return engine::AudioPlayer::instance().record(); }

    engine::Node* scene_ = nullptr;
};

TEST_F(AdsTest, TheBannerIsShownOnEveryLoadReport) {
    auto client = std::make_unique<NullAdClient>();
    NullAdClient* ads = client.get();
    launch(std::move(client));
    ASSERT_EQ(ads->listener(), background());
    const auto shows = [&] {
        int n = 0;
        for (const auto& call : ads->calls()) n += call == NullAdClient::Call{"show", "home"};
        return n;
    };
    background()->adViewDidReceiveAd("home");
    EXPECT_EQ(shows(), 1);
    background()->adViewDidReceiveAd("home");  // again: shown again, no harm
    EXPECT_EQ(shows(), 2);
    background()->adViewDidReceiveAd("interstitial_ad");
    background()->adViewDidReceiveAd("homepage");
    EXPECT_EQ(shows(), 2);

    // Through the house ads: loaded on the first frame, shown at once, never hidden.
    HouseAdClient* house = launchHouseAds(HouseAdClient::Fill::Fill);
    harness().advanceFrames(1);
    EXPECT_TRUE(house->isBannerShown());
    EXPECT_EQ(house->bannerRect().size.height, 100);
    goOnAfter("4");
    harness().advanceSeconds(2);
    EXPECT_TRUE(house->isBannerShown());
}

// None before chapters 1 and 2; one before chapter 3, and, cached again after it closed, one
// before chapter 4.
TEST_F(AdsTest, TheInterstitialComesBeforeTheThirdChapterAndEachLaterOne) {
    HouseAdClient* ads = launchHouseAds(HouseAdClient::Fill::Fill);
    for (const char* finished : {"0", "1"}) {
        SCOPED_TRACE(finished);
        goOnAfter(finished);
        EXPECT_FALSE(ads->isInterstitialShown());
        EXPECT_FALSE(game().needShowInterstitialAd());
        EXPECT_FALSE(audio().effectsPaused);
    }
    for (const char* finished : {"2B", "3"}) {
        SCOPED_TRACE(finished);
        goOnAfter(finished);
        EXPECT_TRUE(ads->isInterstitialShown());
        EXPECT_FALSE(game().needShowInterstitialAd());
        EXPECT_TRUE(audio().effectsPaused);
        harness().advanceFrames(1);
        EXPECT_TRUE(harness().stage().isHeld());  // the game's clock and taps stand still
        harness().advanceSeconds(3);
        EXPECT_TRUE(ads->isInterstitialShown());
        EXPECT_EQ(coversIn(), 1);  // the screen change waits at full black under the ad

        ASSERT_TRUE(ads->closeInterstitial());
        harness().advanceFrames(1);
        EXPECT_FALSE(audio().effectsPaused);
        EXPECT_FALSE(harness().stage().isHeld());
        harness().advanceFrames(1);
        EXPECT_TRUE(ads->isAvailable("interstitial_ad")) << "not cached again after closing";
    }
}

// Not ready when the story player opens: skipped, not shown later in the chapter, flag cleared.
TEST_F(AdsTest, AnInterstitialThatIsNotReadyIsSkipped) {
    for (HouseAdClient::Fill fill : {HouseAdClient::Fill::None, HouseAdClient::Fill::Slow}) {
        SCOPED_TRACE(HouseAdClient::nameOf(fill));
        HouseAdClient* ads = launchHouseAds(fill);
        goOnAfter("2B");
        EXPECT_FALSE(game().needShowInterstitialAd());
        EXPECT_FALSE(ads->isInterstitialShown());
        EXPECT_FALSE(audio().effectsPaused);
        harness().advanceSeconds(HouseAdClient::kSlowLoadSeconds + 1);
        EXPECT_EQ(ads->isAvailable("interstitial_ad"), fill == HouseAdClient::Fill::Slow);
        EXPECT_FALSE(ads->isInterstitialShown());
    }
}

TEST_F(AdsTest, TheMusicIsPausedUnderTheInterstitialAndResumedWhenItCloses) {
    HouseAdClient* ads = launchHouseAds(HouseAdClient::Fill::Fill);
    continueChapterFiveWithAnInterstitialDue();
    // The step's music has started under the ad, and waits paused.
    ASSERT_EQ(audio().musicName, "bgm_mystery.mp3");
    EXPECT_TRUE(ads->isInterstitialShown());
    EXPECT_TRUE(audio().musicPaused);
    EXPECT_TRUE(audio().effectsPaused);
    harness().advanceSeconds(interstitial_sound::kPresentTimeoutSeconds + 1);
    EXPECT_TRUE(audio().musicPaused);  // the game's time stands still under it
    ads->closeInterstitial();
    harness().advanceFrames(1);
    EXPECT_FALSE(audio().musicPaused);
    EXPECT_FALSE(audio().effectsPaused);
    EXPECT_FALSE(interstitial_sound::isPausedForInterstitial());
}

// However the network lets the interstitial down, the sound comes back: a failure to show, no
// presentation at all within the timeout, or a close without the will-dismiss report.
TEST_F(AdsTest, TheSoundComesBackWhenTheInterstitialFailsOrNeverShows) {
    enum class Then { Fails, NeverPresented, PresentedThenClosedQuietly, PresentedAndLeftOpen };
    struct Case {
        const char* what;
        Then then;
        bool pausedAfterTimeout;
    };
    const std::vector<Case> cases = {
        {"fails to show", Then::Fails, false},
        {"never presented", Then::NeverPresented, false},
        {"closes without will-dismiss", Then::PresentedThenClosedQuietly, false},
        {"presented, still open", Then::PresentedAndLeftOpen, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = std::make_unique<ReadyClient>();
        ReadyClient* ads = client.get();
        launch(std::move(client));
        continueChapterFiveWithAnInterstitialDue();
        ASSERT_EQ(ads->calls().back(), (NullAdClient::Call{"show", "interstitial_ad"}));
        ASSERT_TRUE(audio().musicPaused);
        AdListener* listener = ads->listener();
        switch (c.then) {
            case Then::Fails:
                listener->adViewDidFailToReceiveAdWithError("interstitial_ad", "not ready");
                EXPECT_FALSE(audio().musicPaused);
                break;
            case Then::NeverPresented:
                harness().advanceSeconds(interstitial_sound::kPresentTimeoutSeconds - 0.5);
                EXPECT_TRUE(audio().musicPaused);
                break;
            case Then::PresentedThenClosedQuietly:
                listener->adViewWillPresentScreen("interstitial_ad");
                listener->adViewDidDismissScreen("interstitial_ad");
                EXPECT_FALSE(audio().musicPaused);
                break;
            case Then::PresentedAndLeftOpen:
                listener->adViewWillPresentScreen("interstitial_ad");
                break;
        }
        harness().advanceSeconds(1);
        EXPECT_EQ(audio().musicPaused, c.pausedAfterTimeout);
        EXPECT_EQ(audio().effectsPaused, c.pausedAfterTimeout);
        listener->adViewWillDismissScreen("interstitial_ad");
        EXPECT_FALSE(audio().musicPaused);
        // A failed load of the banner, or of a later interstitial while nothing is paused,
        // changes nothing.
        SoundController::getInstance().playMainSound();
        engine::AudioPlayer::instance().pauseMusic();
        listener->adViewDidFailToReceiveAdWithError("interstitial_ad", "no fill");
        listener->adViewDidFailToReceiveAdWithError("home", "no fill");
        EXPECT_TRUE(audio().musicPaused);
        engine::AudioPlayer::instance().resumeMusic();
    }
}

}  // namespace
}  // namespace screens_test
