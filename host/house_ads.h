// The desktop's ad network: the house ads (--ads fill|none|slow), and the scenario steps that
// reach them: "ad close" closes the interstitial as its close button does, "ads" prints the ad
// record.
#pragma once

#include <string>
#include <vector>

#include "engine/harness/harness.h"
#include "engine/harness/scenario_runner.h"
#include "host/host_options.h"

// Installs the house ads as the game's ad client, before the game starts.
void installHouseAds(const HostOptions& options);

// The host's own scenario steps.
const std::vector<std::string>& houseAdSteps();
engine::HostStepFn houseAdStepsOn(engine::Harness& harness);
