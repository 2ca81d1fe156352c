// What an ad-network client reports about its ads, each call naming the ad. Delivered on the
// game's thread; every call-back does nothing unless overridden.
#pragma once

#include <string>

class AdListener {
  public:
    virtual ~AdListener() = default;

    virtual void adViewDidReceiveAd(const std::string& name) { (void)name; }
    virtual void adViewDidFailToReceiveAdWithError(const std::string& name,
                                                   const std::string& message) {
        (void)name;
        (void)message;
    }
    virtual void adViewWillPresentScreen(const std::string& name) { (void)name; }
    virtual void adViewDidDismissScreen(const std::string& name) { (void)name; }
    virtual void adViewWillDismissScreen(const std::string& name) { (void)name; }
    virtual void adViewWillLeaveApplication(const std::string& name) { (void)name; }
    virtual void reward(const std::string& name, const std::string& currency, double amount) {
        (void)name;
        (void)currency;
        (void)amount;
    }
};
