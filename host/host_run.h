// The two ways the host runs: headless on the virtual clock, or in an SDL window.
#pragma once

#include <vector>

#include "engine/harness/scenario.h"
#include "engine/harness/scenario_runner.h"
#include "host/host_options.h"

// Plays the steps (the default run when null) headless; returns the exit code.
int runHeadless(const HostOptions& options, const std::vector<engine::ScenarioStep>* steps);

// Opens a window and runs until it is closed, or plays the steps (when given) on the virtual
// clock while showing every frame; returns the exit code.
int runWindow(const HostOptions& options, const std::vector<engine::ScenarioStep>* steps);

// The harness screenshot when the rendering side provides it; empty otherwise.
engine::ShotFn screenshotFor(engine::Harness& harness);
