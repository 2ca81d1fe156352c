// Test-only JNI entries over the JNI ad client (linked in with the whole platform library, so the
// host activity's native ad reports are there too): install it for a host class with a recording
// listener made on the calling thread, call its four operations, run a frame, read the reports.
#include <jni.h>

#include <memory>
#include <string>

#include "engine/core/stage.h"
#include "game/platform/AdClient.h"
#include "game/platform/JniAdClient.h"
#include "tests/support/recording_ad_listener.h"

namespace {

std::unique_ptr<RecordingAdListener> g_listener;

std::string textOf(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) return {};
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_hollowbright_test_AdProbe_nativeInstall(JNIEnv* env, jclass,
                                                                        jstring hostClass) {
    g_listener = std::make_unique<RecordingAdListener>();  // made on the game's thread
    std::unique_ptr<JniAdClient> client = JniAdClient::fromEnv(env, textOf(env, hostClass));
    if (client) client->setListener(g_listener.get());
    AdClient::install(std::move(client));
}

JNIEXPORT void JNICALL Java_org_hollowbright_test_AdProbe_nativeInitialise(JNIEnv*, jclass) {
    AdClient::current().initialise();
}

JNIEXPORT void JNICALL Java_org_hollowbright_test_AdProbe_nativeCache(JNIEnv* env, jclass,
                                                                      jstring name) {
    AdClient::current().cache(textOf(env, name));
}

JNIEXPORT jboolean JNICALL Java_org_hollowbright_test_AdProbe_nativeIsAvailable(JNIEnv* env, jclass,
                                                                                jstring name) {
    return AdClient::current().isAvailable(textOf(env, name)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_hollowbright_test_AdProbe_nativeShow(JNIEnv* env, jclass,
                                                                     jstring name) {
    AdClient::current().show(textOf(env, name));
}

JNIEXPORT void JNICALL Java_org_hollowbright_test_AdProbe_nativeRunFrame(JNIEnv*, jclass) {
    engine::Stage::instance().frame();
}

JNIEXPORT jobjectArray JNICALL Java_org_hollowbright_test_AdProbe_nativeReports(JNIEnv* env,
                                                                               jclass) {
    const auto& reports = g_listener->reports;
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) return nullptr;
    jobjectArray result =
        env->NewObjectArray(static_cast<jsize>(reports.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (result == nullptr) return nullptr;
    for (size_t i = 0; i < reports.size(); ++i) {
        jstring text = env->NewStringUTF(reports[i].c_str());
        if (text == nullptr) return nullptr;
        env->SetObjectArrayElement(result, static_cast<jsize>(i), text);
        env->DeleteLocalRef(text);
    }
    return result;
}

JNIEXPORT jint JNICALL Java_org_hollowbright_test_AdProbe_nativeOffThreadReports(JNIEnv*, jclass) {
    return g_listener->offThread;
}

}  // extern "C"
