// Named custom events with fixed-priority listeners (lower number heard first; equal numbers in
// the order they were added). Adding or removing listeners while an event is dispatched is safe:
// listeners added during a dispatch are heard from the next dispatch on; removed ones are not
// called again, even later in the same dispatch.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class EventBus {
  public:
    using ListenerId = uint64_t;  // never 0
    using Listener = std::function<void(void* userData)>;

    ListenerId listen(const std::string& name, int priority, Listener fn);
    void unlisten(ListenerId id);  // unknown or already removed ids are ignored
    void unlistenAll(const std::string& name);
    void clear();
    void post(const std::string& name, void* userData = nullptr);
    size_t listenerCount(const std::string& name) const;

  private:
    struct Entry {
        ListenerId id;
        int priority;
        Listener fn;
        bool removed = false;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    std::map<std::string, EntryList> byName_;
    std::unordered_map<ListenerId, std::string> names_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
