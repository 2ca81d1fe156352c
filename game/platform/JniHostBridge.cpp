// JNI host bridge: each call goes through the shared static-method caller.
#include "game/platform/JniHostBridge.h"

#include <jni.h>

#include <utility>

#include "game/platform/JniStaticCalls.h"

// Answers the game's questions about the host's screen and asks for its review popup, each through
// one static method of the host activity. The methods differ only in name, signature, fallback and
// the JNI call in their lambda; `JniStaticCalls` does the lookup, thread attachment and exception
// handling.
JniHostBridge::JniHostBridge(JavaVM_* vm, std::string hostClass)
    : calls_(std::make_unique<JniStaticCalls>(vm, std::move(hostClass))) {}

// Needs the complete `JniStaticCalls`, which the header only forward-declares.
JniHostBridge::~JniHostBridge() = default;

std::unique_ptr<JniHostBridge> JniHostBridge::fromEnv(JNIEnv_* env, std::string hostClass) {
    JavaVM* vm = nullptr;
    if (env == nullptr || env->GetJavaVM(&vm) != JNI_OK || vm == nullptr) return nullptr;
    return std::make_unique<JniHostBridge>(vm, std::move(hostClass));
}

const std::string& JniHostBridge::hostClass() const {
    return calls_->hostClass();
}

float JniHostBridge::getDensity() {
    // The fallback's type sets the result type, so it must be `0.0f`: a plain 0 would make it int
    // and cut a density of 1.5 to 1.
    return calls_->callStatic("getDensity", "()F", 0.0f, [](JNIEnv* env, jclass cls, jmethodID m) {
        return static_cast<float>(env->CallStaticFloatMethod(cls, m));
    });
}

int JniHostBridge::getScreenWidth() {
    // A width of 0 means no answer, so callers should check before dividing by it.
    return calls_->callStatic("getScreenWidth", "()I", 0, [](JNIEnv* env, jclass cls, jmethodID m) {
        return static_cast<int>(env->CallStaticIntMethod(cls, m));
    });
}

int JniHostBridge::getScreenHeight() {
    return calls_->callStatic("getScreenHeight", "()I", 0, [](JNIEnv* env, jclass cls, jmethodID m) {
        return static_cast<int>(env->CallStaticIntMethod(cls, m));
    });
}

void JniHostBridge::showPopupReview() {
    calls_->callStatic("showPopupReview", "()V", false, [](JNIEnv* env, jclass cls, jmethodID m) {
        env->CallStaticVoidMethod(cls, m);
        return true;
    });
}
