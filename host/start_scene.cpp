// The host's choice of first scene.
#include "host/start_scene.h"

#include <filesystem>

#include "engine/resources/resource_files.h"
#include "game/app/DesktopLaunch.h"
#include "host/demo_scene.h"
#include "host/phone_safe_area.h"

#ifndef HB_DEFAULT_CONTENT_DIR
#define HB_DEFAULT_CONTENT_DIR ""
#endif

namespace {

// The demo scene shows the engine's own test pictures and the system's CJK fonts.
void pointResourcesAtDemoPictures() {
    auto& files = engine::ResourceFiles::instance();
    files.setRoot("/");
    files.setSearchPaths({HB_SOURCE_DIR "/tests/fixtures/resources",
                          HB_SOURCE_DIR "/tests/fixtures/render",
                          "/usr/share/fonts/opentype/noto"});
}

}  // namespace

std::string contentRootFor(const HostOptions& options) {
    if (options.contentDir.empty()) return HB_DEFAULT_CONTENT_DIR;
    // The resources are searched from the root down, so a folder given relative to where the
    // program was started is made absolute here.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(options.contentDir, ec);
    return ec ? options.contentDir : absolute.lexically_normal().string();
}

engine::Node* makeStartScene(const HostOptions& options) {
    reportPhoneSafeArea();
    if (options.demo) {
        pointResourcesAtDemoPictures();
        return makeDemoScene();
    }
    return startDesktopGame(contentRootFor(options));
}
