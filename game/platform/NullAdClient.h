// An ad client without an ad network: nothing loads, nothing is ever available, nothing shows.
// It records the calls made to it so tests can check what the game asked for.
#pragma once

#include <string>
#include <vector>

#include "game/platform/AdClient.h"

class NullAdClient : public AdClient {
  public:
    struct Call {
        std::string operation;  // "initialise", "cache", "isAvailable", "show", "setListener"
        std::string name;       // the ad's name; empty for initialise and setListener
        bool operator==(const Call&) const = default;
    };

    void initialise() override { calls_.push_back({"initialise", ""}); }
    void cache(const std::string& name) override { calls_.push_back({"cache", name}); }
    bool isAvailable(const std::string& name) override {
        calls_.push_back({"isAvailable", name});
        return false;
    }
    void show(const std::string& name) override { calls_.push_back({"show", name}); }
    void setListener(AdListener* listener) override {
        listener_ = listener;
        calls_.push_back({"setListener", ""});
    }

    AdListener* listener() const { return listener_; }
    const std::vector<Call>& calls() const { return calls_; }

  private:
    AdListener* listener_ = nullptr;
    std::vector<Call> calls_;
};
