// The service call record of a headless run.
#include "engine/services/service_call_log.h"

#include <cstdio>

#include "engine/core/clock.h"

namespace engine {

// Keeps calls in one list that note() fills and takeUnread() empties; the clock pointer doubles as
// the on/off switch.
ServiceCallLog& ServiceCallLog::instance() {
    static ServiceCallLog log;
    return log;
}

void ServiceCallLog::start(const Clock& clock) {
    clock_ = &clock;
    unread_.clear();
}

void ServiceCallLog::stop() {
    clock_ = nullptr;
    unread_.clear();
}

void ServiceCallLog::note(std::string what) {
    if (!clock_) return;
    unread_.push_back({clock_->now(), std::move(what)});
}

std::vector<ServiceCall> ServiceCallLog::takeUnread() {
    std::vector<ServiceCall> taken;
    // Swapping with the empty local hands the entries over without copying them and leaves the
    // record empty, so no call is returned twice.
    taken.swap(unread_);
    return taken;
}

std::string ServiceCallLog::lineOf(const ServiceCall& call) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "t=%.3f ", call.time);
    return stamp + call.what;
}

}  // namespace engine
