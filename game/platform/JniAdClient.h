// The ad client on Android: the host's ad network is driven by static methods of the host
// activity, reached through JNI:
//   "adInitialise"  ()V
//   "adCache"       (Ljava/lang/String;)V
//   "adIsAvailable" (Ljava/lang/String;)Z
//   "adShow"        (Ljava/lang/String;)V
// A host that lacks one of them only loses that call (is-available then reads false).
//
// The network reports through the host activity's native methods (static native void, each with
// the ad's name first):
//   nativeAdDidReceiveAd(String), nativeAdDidFailToReceiveAd(String, String message),
//   nativeAdWillPresentScreen(String), nativeAdDidDismissScreen(String),
//   nativeAdWillDismissScreen(String), nativeAdWillLeaveApplication(String),
//   nativeAdReward(String, String currency, double amount).
// They may come on any thread; each is queued to the game's thread and reaches the listener of
// the installed JniAdClient at the start of the next frame.
#pragma once

#include <memory>
#include <string>

#include "game/platform/AdClient.h"
#include "game/platform/JniHostBridge.h"

class JniStaticCalls;

class JniAdClient : public AdClient {
  public:
    explicit JniAdClient(JavaVM_* vm, std::string hostClass = kHostActivityClass);
    ~JniAdClient() override;
    // The client for the VM that `env` belongs to; null when the VM cannot be read from it.
    static std::unique_ptr<JniAdClient> fromEnv(JNIEnv_* env,
                                                std::string hostClass = kHostActivityClass);

    void initialise() override;
    void cache(const std::string& name) override;
    bool isAvailable(const std::string& name) override;
    void show(const std::string& name) override;
    void setListener(AdListener* listener) override { listener_ = listener; }

    // On the game's thread: the listener of the installed JniAdClient, if there is one.
    static AdListener* installedListener();

  private:
    std::unique_ptr<JniStaticCalls> calls_;
    AdListener* listener_ = nullptr;
};
