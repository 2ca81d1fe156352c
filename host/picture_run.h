// A headless run of the game that makes pictures for a person to look at (the tour and the
// storyboard): the virtual clock, the game started over the content pack, and a store of its own
// in a throw-away folder unless --data-dir names one, so a player's progress is never touched.
#pragma once

#include <memory>
#include <string>

#include "engine/harness/contact_sheet.h"
#include "engine/harness/harness.h"
#include "engine/services/scratch_store.h"
#include "host/host_options.h"
#include "host/story_driver.h"

class PictureRun {
  public:
    explicit PictureRun(const HostOptions& options);
    ~PictureRun();
    PictureRun(const PictureRun&) = delete;
    PictureRun& operator=(const PictureRun&) = delete;

    // False when the throw-away store could not be made (nothing else is opened then).
    bool ready() const { return ready_; }
    engine::Harness& harness() { return *harness_; }
    StoryDriver& driver() { return *driver_; }
    engine::Node* root() const { return root_; }

    // The screen as it is now; false when it could not be drawn.
    bool capture(engine::CapturedImage& into) { return harness_->capture(into); }

    // Caption font of the sheets: one of the pack's own fonts.
    static constexpr const char* kCaptionFont = "fonts/fakeappW3.ttc";

  private:
    bool ready_ = true;
    std::unique_ptr<engine::ScratchStore> store_;  // none with --data-dir
    std::unique_ptr<engine::Harness> harness_;
    std::unique_ptr<StoryDriver> driver_;
    engine::Node* root_ = nullptr;
};
