// The host application's services that the game asks for: its screen metrics and the store's
// review prompt. On Android they are static methods of the host activity, reached through JNI
// (JniHostBridge); on the desktop the host program's options supply them (DesktopHostBridge).
// A host that cannot answer reads as 0 and a call it cannot take is skipped.
#pragma once

#include <memory>

class HostBridge {
  public:
    virtual ~HostBridge() = default;

    // Pixels per density-independent unit.
    virtual float getDensity() = 0;
    // Screen size in device pixels.
    virtual int getScreenWidth() = 0;
    virtual int getScreenHeight() = 0;
    // Asks the store for its review prompt; nothing waits for it.
    virtual void showPopupReview() = 0;

    // The bridge the game uses. Until one is installed it is a desktop bridge with the default
    // metrics.
    static HostBridge& current();
    // Replaces the bridge in use (the native entry point or the desktop host installs theirs).
    static void install(std::unique_ptr<HostBridge> bridge);
};
