// Utils: the banner height and pixel lengths in design units, from the host's screen metrics.
//
// The host may answer 0 (an Android host lacking a method reads as 0) or nonsense; dividing by
// such a value would give an infinite or undefined banner height and push every screen's bottom
// controls off the screen. An unusable density is taken to be the design's (2), and an unusable
// screen size to be the design's own size in density-independent units (1334 / 2 = 667 dp
// tall). The banner then keeps its standard 50 dp, 100 design units, and the bottom row of
// every screen stays on screen just above it.
#include <cmath>

#include "game/base/Utils.h"
#include "game/base/VisibleRect.h"
#include "game/platform/HostBridge.h"

namespace {

bool usable(float value) {
    return std::isfinite(value) && value > 0.0f;
}

float densityOr(float density, float fallback) {
    return usable(density) ? density : fallback;
}

}  // namespace

float Utils::getBannerAdHeight() {
    const float density = densityOr(HostBridge::current().getDensity(), kDesignDensity);
    return convertToOpenGLPoint(kBannerHeightDp * density, kVertical);
}

float Utils::convertToOpenGLPoint(float length, Orientation orientation) {
    HostBridge& host = HostBridge::current();
    const float density = densityOr(host.getDensity(), kDesignDensity);
    const float screenWidth = static_cast<float>(host.getScreenWidth());
    const float screenHeight = static_cast<float>(host.getScreenHeight());
    const engine::Size visible = VisibleRect::getVisibleRect().size;

    const bool horizontal = orientation == kHorizontal;
    const float visibleLength = horizontal ? visible.width : visible.height;
    const float screenPixels = horizontal ? screenWidth : screenHeight;
    if (!usable(visibleLength)) return length;
    const float screenDp =
        usable(screenPixels) ? screenPixels / density : visibleLength / kDesignDensity;
    return length * visibleLength / screenDp / density;
}
