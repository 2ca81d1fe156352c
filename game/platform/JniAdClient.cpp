// JNI ad client: the host activity's ad methods, and its reports queued to the game's thread.
#include "game/platform/JniAdClient.h"

#include <jni.h>

#include <functional>
#include <utility>

#include "engine/core/stage.h"
#include "game/platform/JniStaticCalls.h"

// Drives the host activity's static ad methods through `calls_` and carries the host's ad reports
// back to the game. Outgoing calls run at once on the calling thread. For a report, the exported
// native function copies its Java strings, and `queueReport` queues a closure that looks up the
// listener only when it runs on the game's thread. The listener is the one held by the client
// installed at that moment, so a report is dropped when another kind of client is installed or no
// listener is set.
JniAdClient::JniAdClient(JavaVM_* vm, std::string hostClass)
    : calls_(std::make_unique<JniStaticCalls>(vm, std::move(hostClass))) {}

// Defaulted here because the header only forward-declares `JniStaticCalls`, and the `unique_ptr`
// needs the complete type to delete it.
JniAdClient::~JniAdClient() = default;

std::unique_ptr<JniAdClient> JniAdClient::fromEnv(JNIEnv_* env, std::string hostClass) {
    JavaVM* vm = nullptr;
    // The tests run left to right, so `env` is never dereferenced when null. The VM is what gets
    // kept, since a `JNIEnv` is valid only on its own thread.
    if (env == nullptr || env->GetJavaVM(&vm) != JNI_OK || vm == nullptr) return nullptr;
    return std::make_unique<JniAdClient>(vm, std::move(hostClass));
}

void JniAdClient::initialise() {
    // `false` also fixes the template's `Result` as bool; the value is discarded here, and the
    // lambda returns true only to have something to return.
    calls_->callStatic("adInitialise", "()V", false, [](JNIEnv* env, jclass cls, jmethodID m) {
        env->CallStaticVoidMethod(cls, m);
        return true;
    });
}

namespace {

// A void method taking the ad's name.
bool callWithName(JNIEnv* env, jclass cls, jmethodID method, jstring name) {
    // A Java exception thrown here stays pending until `callStatic` checks for it and clears it;
    // `callStaticWithText` releases `name`.
    env->CallStaticVoidMethod(cls, method, name);
    return true;
}

}  // namespace

void JniAdClient::cache(const std::string& name) {
    calls_->callStaticWithText("adCache", "(Ljava/lang/String;)V", name, false, callWithName);
}

bool JniAdClient::isAvailable(const std::string& name) {
    // False therefore has several sources: the host's own answer, no environment, a missing class
    // or method, a string that could not be made, or a Java exception.
    return calls_->callStaticWithText(
        "adIsAvailable", "(Ljava/lang/String;)Z", name, false,
        [](JNIEnv* env, jclass cls, jmethodID m, jstring arg) {
            return env->CallStaticBooleanMethod(cls, m, arg) == JNI_TRUE;
        });
}

void JniAdClient::show(const std::string& name) {
    calls_->callStaticWithText("adShow", "(Ljava/lang/String;)V", name, false, callWithName);
}

AdListener* JniAdClient::installedListener() {
    // The pointer form of `dynamic_cast` gives null instead of throwing when the installed client
    // is of another class, such as `NullAdClient`.
    auto* client = dynamic_cast<JniAdClient*>(&AdClient::current());
    return client ? client->listener_ : nullptr;
}

// --- reports from the host -------------------------------------------------------------------

namespace {

// The Java string's text (empty for null or when the VM cannot give it).
std::string textOf(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) {
        // The failed call leaves an exception pending. Uncleared, it would surface in Java when
        // the native method returns, and `textOf` for a second string would run with it pending.
        env->ExceptionClear();
        return {};
    }
    // Copied before the release, after which `chars` is no longer valid.
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// Hands the report over to the game's thread, where the listener of the moment hears it.
void queueReport(std::function<void(AdListener&)> report) {
    // The listener is looked up inside the closure, not when queueing, so one replaced or cleared
    // in between is not called.
    engine::Stage::instance().runOnGameThread([report = std::move(report)] {
        if (AdListener* listener = JniAdClient::installedListener()) report(*listener);
    });
}

}  // namespace

extern "C" {

// The VM finds these functions by exported names that spell out package, class and method, so a
// rename on either side must be matched on the other.
JNIEXPORT void JNICALL Java_org_hollowbright_app_HostActivity_nativeAdDidReceiveAd(JNIEnv* env,
                                                                                   jclass,
                                                                                   jstring name) {
    queueReport([n = textOf(env, name)](AdListener& l) { l.adViewDidReceiveAd(n); });
}

JNIEXPORT void JNICALL Java_org_hollowbright_app_HostActivity_nativeAdDidFailToReceiveAd(
    JNIEnv* env, jclass, jstring name, jstring message) {
    // Both texts are read while the closure is being built, still on the reporting thread; `env`
    // and the string references must not be used after this function returns.
    queueReport([n = textOf(env, name), m = textOf(env, message)](AdListener& l) {
        l.adViewDidFailToReceiveAdWithError(n, m);
    });
}

JNIEXPORT void JNICALL
Java_org_hollowbright_app_HostActivity_nativeAdWillPresentScreen(JNIEnv* env, jclass, jstring name) {
    queueReport([n = textOf(env, name)](AdListener& l) { l.adViewWillPresentScreen(n); });
}

JNIEXPORT void JNICALL
Java_org_hollowbright_app_HostActivity_nativeAdDidDismissScreen(JNIEnv* env, jclass, jstring name) {
    queueReport([n = textOf(env, name)](AdListener& l) { l.adViewDidDismissScreen(n); });
}

JNIEXPORT void JNICALL
Java_org_hollowbright_app_HostActivity_nativeAdWillDismissScreen(JNIEnv* env, jclass, jstring name) {
    queueReport([n = textOf(env, name)](AdListener& l) { l.adViewWillDismissScreen(n); });
}

JNIEXPORT void JNICALL Java_org_hollowbright_app_HostActivity_nativeAdWillLeaveApplication(
    JNIEnv* env, jclass, jstring name) {
    queueReport([n = textOf(env, name)](AdListener& l) { l.adViewWillLeaveApplication(n); });
}

JNIEXPORT void JNICALL Java_org_hollowbright_app_HostActivity_nativeAdReward(JNIEnv* env, jclass,
                                                                             jstring name,
                                                                             jstring currency,
                                                                             jdouble amount) {
    queueReport([n = textOf(env, name), c = textOf(env, currency), a = double(amount)](
                    AdListener& l) { l.reward(n, c, a); });
}

}  // extern "C"
