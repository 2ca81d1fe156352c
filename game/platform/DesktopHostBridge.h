// The host bridge of the desktop host program: density and screen size come from its options
// (--density D, --size WxH) and the review prompt is a line on stdout, counted for tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/HostBridge.h"

class DesktopHostBridge : public HostBridge {
  public:
    struct Metrics {
        float density = 2.0f;
        int screenWidth = 750;
        int screenHeight = 1334;
    };

    // Reads "--density D" / "--density=D" (a positive number) and "--size WxH" / "--size=WxH"
    // (positive integers) from the host's arguments; other arguments are left to the host.
    // An unreadable value gives no metrics and a message naming the option in `error`.
    static std::optional<Metrics> metricsFromArguments(const std::vector<std::string>& args,
                                                       std::string& error);

    explicit DesktopHostBridge(Metrics metrics) : metrics_(metrics) {}

    float getDensity() override { return metrics_.density; }
    int getScreenWidth() override { return metrics_.screenWidth; }
    int getScreenHeight() override { return metrics_.screenHeight; }
    void showPopupReview() override;

    int reviewRequestCount() const { return reviewRequests_; }

  private:
    Metrics metrics_;
    int reviewRequests_ = 0;
};
