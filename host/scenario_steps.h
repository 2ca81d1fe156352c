// The host's own scenario steps: the house ads' ("ad close", "ads", house_ads.h) and "log",
// which prints the calls into the sound, device, host and ad services recorded since the
// previous "log" (or the start of the run), one line a call.
#pragma once

#include <string>
#include <vector>

#include "engine/harness/harness.h"
#include "engine/harness/scenario_runner.h"

const std::vector<std::string>& hostScenarioSteps();
engine::HostStepFn hostScenarioStepsOn(engine::Harness& harness);

// Keeps the service call record on, stamped from the harness's clock, while it lives: a run on
// the virtual clock makes one before the game starts, so the launch's calls are in it too.
class ServiceCallRecording {
  public:
    explicit ServiceCallRecording(engine::Harness& harness);
    ~ServiceCallRecording();
    ServiceCallRecording(const ServiceCallRecording&) = delete;
    ServiceCallRecording& operator=(const ServiceCallRecording&) = delete;
};
