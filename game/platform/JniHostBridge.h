// The host bridge on Android: calls the static methods of the host activity class through JNI.
// Each call looks the class and the method up afresh, attaches the calling thread to the Java VM
// if needed, reads 0 (and clears the Java exception) when the lookup or the call fails, and
// releases the local class reference before it returns. Only the implementation includes jni.h.
#pragma once

#include <memory>
#include <string>

#include "game/platform/HostBridge.h"

struct JavaVM_;
struct JNIEnv_;
class JniStaticCalls;

// The host activity class whose static methods the module calls, in JNI's slash form.
inline constexpr const char* kHostActivityClass = "org/hollowbright/app/HostActivity";

class JniHostBridge : public HostBridge {
  public:
    explicit JniHostBridge(JavaVM_* vm, std::string hostClass = kHostActivityClass);
    ~JniHostBridge() override;
    // The bridge for the VM that `env` belongs to; null when the VM cannot be read from it.
    static std::unique_ptr<JniHostBridge> fromEnv(JNIEnv_* env,
                                                  std::string hostClass = kHostActivityClass);

    float getDensity() override;      // "getDensity" ()F
    int getScreenWidth() override;    // "getScreenWidth" ()I
    int getScreenHeight() override;   // "getScreenHeight" ()I
    void showPopupReview() override;  // "showPopupReview" ()V

    const std::string& hostClass() const;

  private:
    std::unique_ptr<JniStaticCalls> calls_;
};
