// FirstRun: what the game shows only once, on the first launch, remembered in the store.
//
//   first_run_controls_guide  bool  the controls guide has been shown over the title (off)
#pragma once

namespace first_run {

inline constexpr const char* kControlsGuideKey = "first_run_controls_guide";

bool controlsGuideShown();
void setControlsGuideShown();

}  // namespace first_run
