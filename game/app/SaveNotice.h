// SaveNotice: a strip across the top of the phone's screen that tells the player when progress
// cannot be saved right now, and why, and when it is saved again. It hears the persistent
// store's status while it is on stage (the store tells each change once) and shows each message
// for a few seconds; the story goes on underneath and no touch is taken.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/services/persistent_store.h"

class SaveNotice : public engine::Node {
  public:
    static constexpr int kZOrder = 30;  // above every screen and the screen-change cover
    static constexpr double kShownSeconds = 4.0;

    static SaveNotice* create();
    bool init();

    // The words shown for a status.
    static std::string messageFor(const engine::SaveStatus& status);
    // The words shown when the game quits with `unsaved` settings the store still refuses.
    static std::string unsavedAtQuitMessage(size_t unsaved);
    // Shows that message (the host keeps the window up a moment for it to be read).
    void showUnsavedAtQuit(size_t unsaved);
    static constexpr double kQuitNoticeSeconds = 1.5;
    // The message on show now; empty when none is.
    const std::string& shownMessage() const { return shown_; }

    std::string typeName() const override { return "SaveNotice"; }

  protected:
    void onStageEnter() override;
    void onStageExit() override;

  private:
    void show(const std::string& message);

    std::string shown_;
};
