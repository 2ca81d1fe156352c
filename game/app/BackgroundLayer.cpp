// BackgroundLayer: the common sheets, the phone frame and the first screen.
#include "game/app/BackgroundLayer.h"

#include "engine/render/sprite.h"
#include "engine/resources/frame_cache.h"
#include "game/app/FirstScreen.h"
#include "game/app/GameScene.h"
#include "game/base/InterstitialSound.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/base/Utils.h"
#include "game/base/VisibleRect.h"
#include "game/platform/AdClient.h"

namespace {

// The layer that is the ad client's listener now; a layer going away unregisters only itself.
BackgroundLayer* g_adListener = nullptr;

// A picture of the named frame at `position` (an empty picture when the frame is missing).
engine::Sprite* pictureAt(const char* frame, engine::Vec2 position) {
    engine::Sprite* picture = spriteOrEmpty(frame);
    picture->setPosition(position);
    return picture;
}

}  // namespace

BackgroundLayer::~BackgroundLayer() {
    if (g_adListener == this) {
        AdClient::current().setListener(nullptr);
        g_adListener = nullptr;
    }
}

bool BackgroundLayer::init() {
    if (!Layer_Base::init()) return false;
    AdClient::current().setListener(this);
    g_adListener = this;
    return true;
}

void BackgroundLayer::loadSpriteFrameCached() {
    Layer_Base::loadSpriteFrameCached();
    for (const char* sheet : kCommonSheets) Utils::loadUpSpriteFrameCached(sheet);
    // The first frame draws the phone frame: its pictures decode at once, the rest of the common
    // sheets a little later.
    auto& cache = engine::FrameCache::instance();
    // The common sheets stay loaded for the whole run and hold the dialogs every screen opens:
    // their pictures stay uploaded, so a dialog opened after a long chapter never waits.
    for (const char* sheet : kCommonSheets) cache.keepSheetResident(sheet);
    cache.prefetchFrames({kBackgroundFrame, kFrameTop, kFrameBottom, kFrameLeft, kFrameRight}, true);
    after("decode_common_sheets", kLaterPicturesDelay, [](float) {
        for (const char* sheet : kCommonSheets) engine::FrameCache::instance().prefetchSheet(sheet);
    });
}

void BackgroundLayer::onEntryTransitionFinished() {
    Layer_Base::onEntryTransitionFinished();
    if (frameAdded_) return;  // the layer never leaves the root scene; this is a safety net
    frameAdded_ = true;
    addPhoneFrame();
    addFirstScreen();
}

// The background picture in the middle of the visible rectangle, and the four pieces of the
// phone body each touching one of its edges, all at the pictures' own sizes.
void BackgroundLayer::addPhoneFrame() {
    const engine::Vec2 centre = VisibleRect::center();
    engine::Sprite* background = pictureAt(kBackgroundFrame, centre);
    addChild(background, kBackgroundPictureZOrder);
    const engine::Size bg = background->contentSize();

    engine::Sprite* top = pictureAt(kFrameTop, centre);
    top->setPosition(centre.x, centre.y + bg.height / 2 + top->contentSize().height / 2);
    engine::Sprite* bottom = pictureAt(kFrameBottom, centre);
    bottom->setPosition(centre.x, centre.y - bg.height / 2 - bottom->contentSize().height / 2);
    engine::Sprite* left = pictureAt(kFrameLeft, centre);
    left->setPosition(centre.x - bg.width / 2 - left->contentSize().width / 2, centre.y);
    engine::Sprite* right = pictureAt(kFrameRight, centre);
    right->setPosition(centre.x + bg.width / 2 + right->contentSize().width / 2, centre.y);
    for (engine::Sprite* piece : {top, bottom, left, right}) addChild(piece, kFramePieceZOrder);
}

void BackgroundLayer::addFirstScreen() {
    if (parent() == nullptr) return;
    if (engine::Node* screen = createFirstScreen()) {
        parent()->addChild(screen, firstScreenZOrder());
    }
}

// The banner is shown on every load report (a second report shows it again, which does no harm);
// the game never hides it.
void BackgroundLayer::adViewDidReceiveAd(const std::string& name) {
    if (name == AdClient::kBannerAd) AdClient::current().show(AdClient::kBannerAd);
}

// An interstitial that fails to show gives the sound back that was paused for it.
void BackgroundLayer::adViewDidFailToReceiveAdWithError(const std::string& name,
                                                        const std::string& message) {
    (void)message;
    if (name == AdClient::kInterstitialAd) interstitial_sound::resumeIfStillPaused();
}

void BackgroundLayer::adViewWillPresentScreen(const std::string& name) {
    if (name == AdClient::kInterstitialAd) interstitial_sound::interstitialPresented();
}

// After an interstitial has closed the next one is cached at once, so one is ready before each
// later chapter. A network that closes without the will-dismiss report still gives the sound back.
void BackgroundLayer::adViewDidDismissScreen(const std::string& name) {
    if (name != AdClient::kInterstitialAd) return;
    interstitial_sound::resumeIfStillPaused();
    AdClient::current().cache(AdClient::kInterstitialAd);
}

void BackgroundLayer::adViewWillDismissScreen(const std::string& name) {
    if (name == AdClient::kInterstitialAd) interstitial_sound::resumeAfterInterstitial();
}

void BackgroundLayer::adViewWillLeaveApplication(const std::string& name) {
    (void)name;
}

void BackgroundLayer::reward(const std::string& name, const std::string& currency, double amount) {
    (void)name;
    (void)currency;
    (void)amount;
}
