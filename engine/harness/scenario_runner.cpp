// Playing scenario steps: time, input, dumps and screenshots.
#include "engine/harness/scenario_runner.h"

namespace engine {

// Plays the steps in order, each one returning before the next starts, and gathers the result in
// one outcome. Time, taps, drags, typing and plain keys are left to the harness, which steps the
// frames they need; dumps and shots ask for none here. Failed shots are reported without ending
// the loop; only a quit step or a requested stop returns early.
ScenarioOutcome runScenario(Harness& harness, const std::vector<ScenarioStep>& steps,
                            const ShotFn& shot, std::ostream& out, std::ostream& err,
                            const HostStepFn& host, const KeyStepFn& keys) {
    ScenarioOutcome outcome;
    for (const ScenarioStep& step : steps) {
        // Checked before each step because the harness's frame hook may ask for the stop while an
        // earlier step is running.
        if (harness.stopRequested()) {
            outcome.quit = true;
            return outcome;
        }
        switch (step.kind) {
            case ScenarioStep::Kind::Wait:
                harness.advanceSeconds(step.seconds);
                break;
            case ScenarioStep::Kind::Tap:
                harness.tap(step.from);
                break;
            case ScenarioStep::Kind::Drag:
                harness.drag(step.from, step.to, step.seconds);
                break;
            case ScenarioStep::Kind::Tree:
                out << harness.dumpTree() << std::flush;
                break;
            case ScenarioStep::Kind::Type:
                harness.typeText(step.text);
                break;
            case ScenarioStep::Kind::KeyPress:
                if (keys) {
                    keys(step.keyName);
                    // pressKey steps a frame by itself; the keymap call-back gets its frame here.
                    harness.advanceFrames(1);
                } else {
                    harness.pressKey(step.key);
                }
                break;
            case ScenarioStep::Kind::Shot:
                if (!shot) {
                    // Not counted in failedShots: only a shot that was tried and returned false
                    // is.
                    err << "shot: rendering not available\n";
                } else if (!shot(step.text)) {
                    err << "line " << step.line << ": shot " << step.text << " failed\n";
                    ++outcome.failedShots;
                }
                break;
            case ScenarioStep::Kind::Quit:
                outcome.quit = true;
                return outcome;
            case ScenarioStep::Kind::Host:
                if (host) {
                    host(step, out, err);
                } else {
                    err << "line " << step.line << ": \"" << step.text << "\" is not played here\n";
                }
                break;
        }
    }
    return outcome;
}

}  // namespace engine
