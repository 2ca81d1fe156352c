// JNI host bridge: each call finds the host class and the static method afresh, so a host that
// lacks a method only loses that call.
#include "game/platform/JniHostBridge.h"

#include <jni.h>

#include <utility>

JniHostBridge::JniHostBridge(JavaVM_* vm, std::string hostClass)
    : vm_(vm), hostClass_(std::move(hostClass)) {}

std::unique_ptr<JniHostBridge> JniHostBridge::fromEnv(JNIEnv_* env, std::string hostClass) {
    JavaVM* vm = nullptr;
    if (env == nullptr || env->GetJavaVM(&vm) != JNI_OK || vm == nullptr) return nullptr;
    return std::make_unique<JniHostBridge>(vm, std::move(hostClass));
}

JNIEnv_* JniHostBridge::attachedEnv() {
    if (vm_ == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            return nullptr;
        }
    } else if (state != JNI_OK) {
        return nullptr;
    }
    return env;
}

template <typename Result, typename Call>
Result JniHostBridge::callStatic(const char* name, const char* signature, Result fallback,
                                 Call call) {
    JNIEnv* env = attachedEnv();
    if (env == nullptr) return fallback;
    jclass hostClass = env->FindClass(hostClass_.c_str());
    if (hostClass == nullptr) {
        env->ExceptionClear();  // NoClassDefFoundError: the host has no such class
        return fallback;
    }
    Result result = fallback;
    jmethodID method = env->GetStaticMethodID(hostClass, name, signature);
    if (method == nullptr) {
        env->ExceptionClear();  // NoSuchMethodError: skip the call
    } else {
        result = call(env, hostClass, method);
        if (env->ExceptionCheck()) {  // the host method threw: read as if it had not answered
            env->ExceptionClear();
            result = fallback;
        }
    }
    env->DeleteLocalRef(hostClass);
    return result;
}

float JniHostBridge::getDensity() {
    return callStatic("getDensity", "()F", 0.0f, [](JNIEnv* env, jclass cls, jmethodID m) {
        return static_cast<float>(env->CallStaticFloatMethod(cls, m));
    });
}

int JniHostBridge::getScreenWidth() {
    return callStatic("getScreenWidth", "()I", 0, [](JNIEnv* env, jclass cls, jmethodID m) {
        return static_cast<int>(env->CallStaticIntMethod(cls, m));
    });
}

int JniHostBridge::getScreenHeight() {
    return callStatic("getScreenHeight", "()I", 0, [](JNIEnv* env, jclass cls, jmethodID m) {
        return static_cast<int>(env->CallStaticIntMethod(cls, m));
    });
}

void JniHostBridge::showPopupReview() {
    callStatic("showPopupReview", "()V", false, [](JNIEnv* env, jclass cls, jmethodID m) {
        env->CallStaticVoidMethod(cls, m);
        return true;
    });
}
