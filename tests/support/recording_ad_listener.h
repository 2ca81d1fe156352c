// An ad listener that writes down every report it gets, as "callBack name [details]", and
// whether each came on the thread that made the listener (the game's thread in the tests).
#pragma once

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/platform/AdListener.h"

class RecordingAdListener : public AdListener {
  public:
    void adViewDidReceiveAd(const std::string& name) override { note("received " + name); }
    void adViewDidFailToReceiveAdWithError(const std::string& name,
                                           const std::string& message) override {
        note("failed " + name + " " + message);
    }
    void adViewWillPresentScreen(const std::string& name) override { note("willPresent " + name); }
    void adViewDidDismissScreen(const std::string& name) override { note("didDismiss " + name); }
    void adViewWillDismissScreen(const std::string& name) override { note("willDismiss " + name); }
    void adViewWillLeaveApplication(const std::string& name) override { note("willLeave " + name); }
    void reward(const std::string& name, const std::string& currency, double amount) override {
        std::ostringstream text;
        text << "reward " << name << " " << currency << " " << amount;
        note(text.str());
    }

    std::vector<std::string> reports;
    int offThread = 0;  // reports that came on another thread

  private:
    void note(const std::string& report) {
        reports.push_back(report);
        if (std::this_thread::get_id() != owner_) ++offThread;
    }
    std::thread::id owner_ = std::this_thread::get_id();
};
