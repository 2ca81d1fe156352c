// PictureRun: setting up and tearing down the headless game of the tour and the storyboard.
#include "host/picture_run.h"

#include <cstdlib>
#include <filesystem>

#include "engine/services/persistent_store.h"
#include "host/start_scene.h"

// Builds a harness, a driver on it and the start scene, keeping the store in a fresh temporary
// folder unless a data folder was given. If that folder can't be made, nothing else is built and
// the destructor has nothing to undo.
PictureRun::PictureRun(const HostOptions& options) {
    if (options.dataDir.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hollowbright-pictures-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            storeFolder_ = pattern;
            engine::PersistentStore::instance().openInFolder(storeFolder_);
        } else {
            ready_ = false;
            return;
        }
    }
    engine::HarnessOptions setup;
    if (options.viewSize) setup.viewPixels = *options.viewSize;
    harness_ = std::make_unique<engine::Harness>(setup);
    driver_ = std::make_unique<StoryDriver>(*harness_);
    root_ = makeStartScene(options);
    if (root_) harness_->runScene(root_);
}

PictureRun::~PictureRun() {
    if (!ready_) return;
    driver_.reset();
    harness_.reset();
    // The name is set only for a folder made here, so a --data-dir folder is kept.
    if (!storeFolder_.empty()) {
        engine::PersistentStore::instance().close();
        std::error_code ignored;
        std::filesystem::remove_all(storeFolder_, ignored);
    }
}
