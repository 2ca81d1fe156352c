// The house ads on the desktop and their scenario steps.
#include "host/house_ads.h"

#include <memory>

#include "game/base/Utils.h"
#include "game/platform/HostBridge.h"
#include "game/platform/HouseAdClient.h"

namespace {

constexpr float kBannerWidthDp = 320;

// 320 x 50 dp at the host's density, in design units, as the game measures its banner strip.
engine::Size bannerSize() {
    const float density = HostBridge::current().getDensity();
    const float pixels = kBannerWidthDp * (density > 0 ? density : Utils::kDesignDensity);
    return {Utils::convertToOpenGLPoint(pixels, Utils::kHorizontal), Utils::getBannerAdHeight()};
}

HouseAdClient* houseAds() {
    return dynamic_cast<HouseAdClient*>(&AdClient::current());
}

}  // namespace

void installHouseAds(const HostOptions& options) {
    HouseAdClient::Settings settings;
    settings.fill = HouseAdClient::fillFromName(options.ads).value_or(HouseAdClient::Fill::Fill);
    settings.bannerSize = bannerSize;
    AdClient::install(std::make_unique<HouseAdClient>(std::move(settings)));
}

const std::vector<std::string>& houseAdSteps() {
    static const std::vector<std::string> steps = {"ad close", "ads"};
    return steps;
}

engine::HostStepFn houseAdStepsOn(engine::Harness& harness) {
    return [&harness](const engine::ScenarioStep& step, std::ostream& out, std::ostream& err) {
        HouseAdClient* ads = houseAds();
        if (ads == nullptr) {
            err << "line " << step.line << ": " << step.text << ": no house ads here\n";
            return;
        }
        if (step.text == "ads") {
            out << ads->recordText() << std::flush;
            return;
        }
        if (!ads->closeInterstitial()) {
            err << "line " << step.line << ": ad close: no interstitial is showing\n";
        }
        harness.advanceFrames(1);  // the close takes effect, as after a tap
    };
}
