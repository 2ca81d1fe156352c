// The module's entry point, from the host activity through JNI or from the desktop host.
#include "game/app/NativeEntry.h"

#include <jni.h>

#include <memory>

#include "engine/services/device.h"
#include "game/app/ApplicationOwner.h"
#include "game/platform/AdClient.h"
#include "game/platform/HostBridge.h"
#include "game/platform/JniAdClient.h"
#include "game/platform/JniHostBridge.h"

void startModule() {
    engine::Device::instance().debugLog("main", "Hollowbright module started");
    installApplication(std::make_unique<GameApplication>());
}

extern "C" JNIEXPORT void JNICALL
Java_org_hollowbright_app_HostActivity_nativeStartModule(JNIEnv* env, jclass) {
    // The bridge keeps the VM of this environment, so later calls from any attached thread
    // reach the host activity's static methods.
    if (std::unique_ptr<JniHostBridge> bridge = JniHostBridge::fromEnv(env)) {
        HostBridge::install(std::move(bridge));
    }
    // The host's ad network, driven through the same activity's static methods.
    if (std::unique_ptr<JniAdClient> ads = JniAdClient::fromEnv(env)) {
        AdClient::install(std::move(ads));
    }
    startModule();
}
