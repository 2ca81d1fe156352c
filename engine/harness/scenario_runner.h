// Plays parsed scenario steps on a harness.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/harness/harness.h"
#include "engine/harness/scenario.h"

namespace engine {

// Writes a screenshot; false (with its reason on `err`) on failure. Empty: no rendering.
using ShotFn = std::function<bool(const std::string& path)>;

// Plays a host step (ScenarioStep::Kind::Host); prints on `out`, complains on `err`.
using HostStepFn =
    std::function<void(const ScenarioStep& step, std::ostream& out, std::ostream& err)>;

// Presses a key of the host's keymap by the name the step was written with.
using KeyStepFn = std::function<void(const std::string& name)>;

struct ScenarioOutcome {
    bool quit = false;  // a quit step ended the run
    int failedShots = 0;
};

// `tree` prints the dump on `out`; a failed shot is reported on `err` and the run goes on. A stop
// requested on the harness ends the run like a quit step. Host steps go to `host` (and are
// skipped with a note on `err` when there is none). With `keys`, every key step is pressed
// through the host's keymap, then one frame; without, it goes to the text field in focus.
ScenarioOutcome runScenario(Harness& harness, const std::vector<ScenarioStep>& steps,
                            const ShotFn& shot, std::ostream& out, std::ostream& err,
                            const HostStepFn& host = nullptr, const KeyStepFn& keys = nullptr);

}  // namespace engine
