// Named custom events with fixed-priority listeners (lower number heard first; equal numbers in
// the order they were added). Adding or removing listeners while an event is dispatched is safe:
// listeners added during a dispatch are heard from the next dispatch on; removed ones are not
// called again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class EventBus {
public:
    using ListenerId = uint64_t;
    using Listener = std::function<void(void* userData)>;

    ListenerId listen(const std::string& name, int priority, Listener fn);
    void unlisten(ListenerId id);
    void unlistenAll(const std::string& name);
    void post(const std::string& name, void* userData = nullptr);
    size_t listenerCount(const std::string& name) const;
};

}  // namespace engine
