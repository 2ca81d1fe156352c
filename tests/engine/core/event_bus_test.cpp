// Custom events: priority order and listeners that come and go during a post.
#include "engine/core/event_bus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Posts events on a bus and checks who hears them and in which order. Listeners run by rising
// priority, and equal ones in the order they were added, even when call-backs change the list
// during a post.
TEST(EventBus, LowerPriorityFirstThenOrderOfListening) {
    EventBus bus;
    std::vector<std::string> heard;
    bus.listen("e", 2, [&](void*) { heard.push_back("2a"); });
    bus.listen("e", 1, [&](void*) { heard.push_back("1"); });
    bus.listen("e", 2, [&](void*) { heard.push_back("2b"); });
    bus.listen("e", -3, [&](void*) { heard.push_back("-3"); });
    bus.listen("other", 0, [&](void*) { heard.push_back("other"); });
    int payload = 7;
    bus.listen("e", 5,
               [&](void* data) { heard.push_back(std::to_string(*static_cast<int*>(data))); });
    bus.post("e", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"-3", "1", "2a", "2b", "7"}));
    bus.post("nobody listens");
}

TEST(EventBus, ListenersRemovedOrAddedDuringAPost) {
    EventBus bus;
    std::vector<std::string> heard;
    EventBus::ListenerId self = 0, later = 0;
    // The ids are captured by reference, because self gets its value only after this lambda has
    // been made.
    self = bus.listen("e", 1, [&](void*) {
        heard.push_back("self");
        bus.unlisten(self);
        bus.unlisten(later);
        // A new listener waits for the next post, even though its priority of 0 comes before the
        // one now running.
        bus.listen("e", 0, [&](void*) { heard.push_back("added"); });
    });
    later = bus.listen("e", 2, [&](void*) { heard.push_back("later"); });
    bus.post("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"self"}));
    bus.post("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "added"}));
    EXPECT_EQ(bus.listenerCount("e"), 1u);
    bus.unlisten(self);  // already gone: ignored
    bus.unlistenAll("e");
    EXPECT_EQ(bus.listenerCount("e"), 0u);
}

}  // namespace
