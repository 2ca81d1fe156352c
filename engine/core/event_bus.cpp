// Named custom events: registration in priority order and dispatch over a snapshot.
#include "engine/core/event_bus.h"

#include <algorithm>

namespace engine {

EventBus::ListenerId EventBus::listen(const std::string& name, int priority, Listener fn) {
    auto entry = std::make_shared<Entry>(Entry{nextId_++, priority, std::move(fn)});
    EntryList& list = byName_[name];
    // After every entry of the same or a lower priority: equal priorities keep their order.
    auto at =
        std::upper_bound(list.begin(), list.end(), priority,
                         [](int p, const std::shared_ptr<Entry>& e) { return p < e->priority; });
    list.insert(at, entry);
    names_.emplace(entry->id, name);
    return entry->id;
}

void EventBus::unlisten(ListenerId id) {
    auto named = names_.find(id);
    if (named == names_.end()) return;
    auto list = byName_.find(named->second);
    names_.erase(named);
    if (list == byName_.end()) return;
    EntryList& entries = list->second;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
    if (it != entries.end()) {
        (*it)->removed = true;
        entries.erase(it);
    }
    if (entries.empty()) byName_.erase(list);
}

void EventBus::unlistenAll(const std::string& name) {
    auto list = byName_.find(name);
    if (list == byName_.end()) return;
    for (auto& entry : list->second) {
        entry->removed = true;
        names_.erase(entry->id);
    }
    byName_.erase(list);
}

void EventBus::clear() {
    for (auto& [name, entries] : byName_)
        for (auto& entry : entries) entry->removed = true;
    byName_.clear();
    names_.clear();
}

void EventBus::post(const std::string& name, void* userData) {
    auto list = byName_.find(name);
    if (list == byName_.end()) return;
    // A snapshot keeps the dispatch stable while listeners come and go; the shared entries
    // tell which ones were removed meanwhile, and keep each call-back alive while it runs.
    const EntryList snapshot = list->second;
    for (const auto& entry : snapshot) {
        if (!entry->removed && entry->fn) entry->fn(userData);
    }
}

size_t EventBus::listenerCount(const std::string& name) const {
    auto list = byName_.find(name);
    return list == byName_.end() ? 0 : list->second.size();
}

}  // namespace engine
