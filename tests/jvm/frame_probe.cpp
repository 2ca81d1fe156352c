// Test-only JNI entries over the game module, beside its real entry point (the host activity's
// nativeStartModule, linked in with the whole application library): whether the entry point made
// the application object, and the banner height computed through the host bridge it installed.
#include <jni.h>

#include "game/app/ApplicationOwner.h"
#include "game/base/Utils.h"

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_hollowbright_test_FrameProbe_nativeHasApplication(JNIEnv*,
                                                                                      jclass) {
    return currentApplication() != nullptr ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jfloat JNICALL Java_org_hollowbright_test_FrameProbe_nativeBannerHeight(JNIEnv*, jclass) {
    return Utils::getBannerAdHeight();
}

}  // extern "C"
