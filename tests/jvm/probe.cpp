// Test-only JNI entries over the host bridge: nativeInit installs a JNI bridge for a given host
// class (holding the VM taken from the calling environment), nativeProbe asks it for every host
// method and hands the answers back to Java.
#include <jni.h>

#include <string>

#include "game/platform/HostBridge.h"
#include "game/platform/JniHostBridge.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_hollowbright_test_BridgeProbe_nativeInit(JNIEnv* env, jclass,
                                                                         jstring hostClass) {
    const char* chars = env->GetStringUTFChars(hostClass, nullptr);
    if (chars == nullptr) return;  // OutOfMemoryError is pending for Java to see
    std::string name(chars);
    env->ReleaseStringUTFChars(hostClass, chars);
    HostBridge::install(JniHostBridge::fromEnv(env, name));
}

// {density, screen width, screen height}, after which the review prompt is asked for once.
JNIEXPORT jfloatArray JNICALL Java_org_hollowbright_test_BridgeProbe_nativeProbe(JNIEnv* env,
                                                                                 jclass) {
    HostBridge& bridge = HostBridge::current();
    const jfloat values[] = {bridge.getDensity(), static_cast<jfloat>(bridge.getScreenWidth()),
                             static_cast<jfloat>(bridge.getScreenHeight())};
    bridge.showPopupReview();
    jfloatArray result = env->NewFloatArray(3);
    if (result != nullptr) env->SetFloatArrayRegion(result, 0, 3, values);
    return result;
}

}  // extern "C"
