// PictureRun: setting up and tearing down the headless game of the tour and the storyboard.
#include "host/picture_run.h"

#include "host/start_scene.h"

PictureRun::PictureRun(const HostOptions& options) {
    if (options.dataDir.empty()) {
        store_ = std::make_unique<engine::ScratchStore>();
        if (!store_->ready()) {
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
    store_.reset();
}
