// The ad-network client the game shows its banner and interstitial through: initialise, cache an
// ad by name, ask whether it is ready, show it; its reports go to one listener.
#pragma once

#include <memory>
#include <string>

#include "game/platform/AdListener.h"

class AdClient {
  public:
    // The ads the game's client configuration names.
    static constexpr const char* kBannerAd = "home";
    static constexpr const char* kInterstitialAd = "interstitial_ad";

    virtual ~AdClient() = default;

    virtual void initialise() = 0;
    virtual void cache(const std::string& name) = 0;
    virtual bool isAvailable(const std::string& name) = 0;
    virtual void show(const std::string& name) = 0;
    // The listener is not owned; pass null before it goes away.
    virtual void setListener(AdListener* listener) = 0;

    // The client the game uses; a do-nothing client until another is installed.
    static AdClient& current();
    static void install(std::unique_ptr<AdClient> client);
};
