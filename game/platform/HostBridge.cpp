// The process-wide host bridge in use.
#include "game/platform/HostBridge.h"

#include "game/platform/DesktopHostBridge.h"

namespace {

// Holds the bridge in a function-local static, built on first use. Installing another destroys the
// old one, so a reference from current() must not outlive that call.
std::unique_ptr<HostBridge>& installedBridge() {
    static std::unique_ptr<HostBridge> bridge;
    return bridge;
}

}  // namespace

HostBridge& HostBridge::current() {
    auto& bridge = installedBridge();
    if (!bridge) bridge = std::make_unique<DesktopHostBridge>(DesktopHostBridge::Metrics{});
    return *bridge;
}

void HostBridge::install(std::unique_ptr<HostBridge> bridge) {
    installedBridge() = std::move(bridge);
}
