// BackgroundLayer: the permanent layer of the root scene. It loads the two common sprite sheets
// (never unloaded, so every screen may use their frames), draws the phone's screen background
// and the four pieces of the phone body around it once its entry has finished, puts the first
// screen on the root scene, and listens to the ad client for as long as it lives.
#pragma once

#include <string>

#include "game/base/LaterPictures.h"
#include "game/base/Layer_Base.h"
#include "game/platform/AdListener.h"

class BackgroundLayer : public Layer_Base, public AdListener {
  public:
    static constexpr const char* kCommonSheets[] = {"novel_common_0001.plist",
                                                    "novel_common_0002.plist"};
    static constexpr const char* kBackgroundFrame = "bg_common.png";
    static constexpr const char* kFrameTop = "img_iphonexframe_top.png";
    static constexpr const char* kFrameBottom = "img_iphonexframe_bottom.png";
    static constexpr const char* kFrameLeft = "img_iphonexframe_left.png";
    static constexpr const char* kFrameRight = "img_iphonexframe_right.png";
    // Pictures the first frame does not draw start decoding this long after the start, so they
    // do not slow the ones it does draw.
    static constexpr double kLaterPicturesDelay = later_pictures::kDelaySeconds;
    static constexpr int kBackgroundPictureZOrder = 1;
    static constexpr int kFramePieceZOrder = 0;

    static BackgroundLayer* create() { return createScreen<BackgroundLayer>(); }
    ~BackgroundLayer() override;

    bool init() override;  // Layer_Base's, then registration as the ad listener
    void loadSpriteFrameCached() override;
    void onEntryTransitionFinished() override;

    // Ad reports: the banner is shown when it has loaded; the sound paused for an interstitial
    // comes back when it closes (or fails to show); a closed interstitial is cached again.
    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name,
                                           const std::string& message) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string& name) override;
    void adViewWillDismissScreen(const std::string& name) override;
    void adViewWillLeaveApplication(const std::string& name) override;
    void reward(const std::string& name, const std::string& currency, double amount) override;

    std::string typeName() const override { return "BackgroundLayer"; }

  private:
    void addPhoneFrame();
    void addFirstScreen();

    bool frameAdded_ = false;
};
