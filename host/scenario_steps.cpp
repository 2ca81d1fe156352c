// The host's scenario steps and the service call record of a run on the virtual clock.
#include "host/scenario_steps.h"

#include "engine/services/service_call_log.h"
#include "host/house_ads.h"

namespace {

constexpr const char* kLogStep = "log";

void printServiceCalls(std::ostream& out) {
    for (const engine::ServiceCall& call : engine::ServiceCallLog::instance().takeUnread()) {
        out << engine::ServiceCallLog::lineOf(call) << "\n";
    }
    out << std::flush;
}

}  // namespace

const std::vector<std::string>& hostScenarioSteps() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> steps = [] {
        std::vector<std::string> all = houseAdSteps();
        all.push_back(kLogStep);
        return all;
    }();
    return steps;
}

engine::HostStepFn hostScenarioStepsOn(engine::Harness& harness) {
    engine::HostStepFn houseAds = houseAdStepsOn(harness);
    // Copies the house ads' handler in, since this function outlives the call; only the exact text
    // "log" stays here.
    return [houseAds](const engine::ScenarioStep& step, std::ostream& out, std::ostream& err) {
        if (step.text == kLogStep) {
            printServiceCalls(out);
        } else {
            houseAds(step, out, err);
        }
    };
}

ServiceCallRecording::ServiceCallRecording(engine::Harness& harness) {
    engine::ServiceCallLog::instance().start(harness.clock());
}

// The log is one shared instance with no count of users here, so recordings must not overlap: the
// first destroyed stops it for both.
ServiceCallRecording::~ServiceCallRecording() {
    engine::ServiceCallLog::instance().stop();
}
