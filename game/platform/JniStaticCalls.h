// Calls to the static methods of the host activity class through JNI, shared by the host bridge
// and the ad client. Each call looks the class and the method up afresh (so a host that lacks a
// method only loses that call), attaches the calling thread to the Java VM if needed, reads the
// fallback (and clears the Java exception) when the lookup or the call fails, and releases the
// local class reference before it returns. Only the JNI sides include this header.
#pragma once

#include <jni.h>

#include <string>
#include <utility>

class JniStaticCalls {
  public:
    JniStaticCalls(JavaVM* vm, std::string hostClass) : vm_(vm), hostClass_(std::move(hostClass)) {}

    const std::string& hostClass() const { return hostClass_; }

    // The environment of the calling thread, attaching it when it is not; null when that fails.
    JNIEnv* attachedEnv() {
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

    // `call(env, class, method)` on the static method `name` of the given signature.
    template <typename Result, typename Call>
    Result callStatic(const char* name, const char* signature, Result fallback, Call call) {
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

    // The same for a method taking one text: the text goes over as a Java string, released
    // after the call. A text the VM cannot make skips the call.
    template <typename Result, typename Call>
    Result callStaticWithText(const char* name, const char* signature, const std::string& text,
                              Result fallback, Call call) {
        return callStatic(name, signature, fallback,
                          [&](JNIEnv* env, jclass cls, jmethodID method) -> Result {
                              jstring arg = env->NewStringUTF(text.c_str());
                              if (arg == nullptr) return fallback;  // OutOfMemoryError, cleared
                              Result result = call(env, cls, method, arg);
                              env->DeleteLocalRef(arg);
                              return result;
                          });
    }

  private:
    JavaVM* vm_;
    std::string hostClass_;
};
