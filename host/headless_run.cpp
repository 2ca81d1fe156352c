// The headless run: the start scene on the harness's virtual clock, driven by scenario steps.
#include <iostream>

#include "engine/harness/harness.h"
#include "host/desktop_input.h"
#include "host/host_run.h"
#include "host/scenario_steps.h"
#include "host/start_scene.h"

namespace {
constexpr const char* kDefaultHeadlessRun = "wait 2\ntree\nshot hollowbright-headless.png\n";
}

// The returned function holds the harness by reference, so it must not be called after the harness
// is gone. In a build without HB_HAVE_SCREENSHOT the result is empty.
engine::ShotFn screenshotFor(engine::Harness& harness) {
#ifdef HB_HAVE_SCREENSHOT
    return [&harness](const std::string& path) { return harness.screenshot(path); };
#else
    (void)harness;
    return nullptr;
#endif
}

int runHeadless(const HostOptions& options, const std::vector<engine::ScenarioStep>* steps) {
    engine::HarnessOptions setup;
    if (options.viewSize) setup.viewPixels = *options.viewSize;
    engine::Harness harness(setup);
    // Declared after the harness and therefore destroyed before it; the named object spans the
    // whole run up to the return.
    const ServiceCallRecording recording(harness);
    engine::Node* scene = makeStartScene(options);
    if (scene) harness.runScene(scene);

    // Kept in a named local because toRun may refer to its steps until the run ends.
    const engine::Scenario fallback = engine::parseScenario(kDefaultHeadlessRun);
    const auto& toRun = steps ? *steps : fallback.steps;
    const engine::ScenarioOutcome outcome =
        engine::runScenario(harness, toRun, screenshotFor(harness), std::cout, std::cerr,
                            hostScenarioStepsOn(harness), pressDesktopKey);
    // Failed screenshots alone turn the exit code to 1.
    return outcome.failedShots > 0 ? 1 : 0;
}
