// One-by-one touch dispatch: the order in which handlers are asked, claims, swallowing, and
// handlers that come and go during a dispatch.
#include "engine/core/touch.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/node.h"
#include "engine/core/stage.h"

namespace engine {

// Routes each touch from its start to its end among the attached handlers. touchDown asks a
// freshly sorted candidate list and records the claimers in active_ under the touch id; touchMove
// and finish work from that record without sorting again. Entries are shared between entries_,
// candidate lists and claimer lists, so the removed flag set on detaching reaches loops that still
// hold the entry. Call-backs may detach handlers or end touches, so the loops run over copies and
// touchDown looks its touch up again after a claim.
TouchHandler* TouchHandler::create() {
    return createAutoreleased<TouchHandler>();
}

// The entry keeps its handler alive but not its owner, so a node has to be taken out with
// detachAll before it is destroyed.
struct TouchDispatcher::Entry {
    Retained<TouchHandler> handler;
    Node* owner = nullptr;  // null for fixed-priority handlers
    int priority = 0;
    uint64_t seq = 0;  // attach order
    bool removed = false;
};

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::attach(TouchHandler* handler, Node* owner) {
    if (!handler || !owner || isAttached(handler)) return;
    // Detaching leaves this set: it tells that the node has had handlers, not that it has one now.
    owner->ownsTouchHandlers_ = true;
    entries_.push_back(std::make_shared<Entry>(Entry{handler, owner, 0, nextSeq_++}));
}

void TouchDispatcher::attachFixed(TouchHandler* handler, int priority) {
    if (!handler || isAttached(handler)) return;
    entries_.push_back(std::make_shared<Entry>(Entry{handler, nullptr, priority, nextSeq_++}));
}

void TouchDispatcher::detach(TouchHandler* handler) {
    auto it = std::find_if(
        entries_.begin(), entries_.end(),
        [handler](const std::shared_ptr<Entry>& e) { return e->handler.get() == handler; });
    if (it == entries_.end()) return;
    (*it)->removed = true;
    entries_.erase(it);
}

// The owner should not be null: null would match the fixed-priority entries, which have no owner.
void TouchDispatcher::detachAll(Node* owner) {
    std::erase_if(entries_, [owner](const std::shared_ptr<Entry>& e) {
        if (e->owner != owner) return false;
        e->removed = true;
        return true;
    });
}

// Active touches are dropped without a call to ended or cancelled. The flags are set before the
// list is cleared so that a dispatch under way skips the entries it still holds.
void TouchDispatcher::detachEverything() {
    for (auto& entry : entries_) entry->removed = true;
    entries_.clear();
    active_.clear();
}

size_t TouchDispatcher::handlerCount() const {
    return entries_.size();
}

bool TouchDispatcher::isAttached(const TouchHandler* handler) const {
    return std::any_of(
        entries_.begin(), entries_.end(),
        [handler](const std::shared_ptr<Entry>& e) { return e->handler.get() == handler; });
}

// Numbers the shown nodes of the running scene in draw order (later = drawn on top).
static void numberInDrawOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
    // Returning here leaves out the whole subtree, so handlers below an invisible node get no
    // number and are not asked.
    if (!node->isVisible()) return;
    const auto& children = node->children();
    size_t i = 0;
    // Relies on the children being sorted by zOrder, since the loop stops at the first one that is
    // not negative. Childless children at -1, 0 and 2 give: first child 0, the node itself 1, the
    // others 2 and 3.
    for (; i < children.size() && children[i]->zOrder() < 0; ++i)
        numberInDrawOrder(children[i], order);
    order.emplace(node, order.size());
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order);
}

// Builds a new list of shared entries on each call, so attaching or detaching in a call-back
// cannot disturb the loop of the caller. Fixed priorities 3, -1, 0 and -5 come out as -5, -1, the
// scene-graph handlers, 0, 3.
std::vector<std::shared_ptr<TouchDispatcher::Entry>> TouchDispatcher::candidatesFor() const {
    std::vector<std::shared_ptr<Entry>> before, graph, after;
    bool anyGraph = false;
    for (const auto& entry : entries_) {
        if (entry->owner) {
            anyGraph = true;
        } else {
            (entry->priority < 0 ? before : after).push_back(entry);
        }
    }
    // The scene is walked only when some handler belongs to a node; fixed-priority handlers need
    // no draw order.
    if (anyGraph) {
        std::unordered_map<const Node*, size_t> order;
        if (Node* scene = Stage::instance().runningScene()) numberInDrawOrder(scene, order);
        std::vector<std::pair<size_t, std::shared_ptr<Entry>>> ranked;
        for (const auto& entry : entries_) {
            if (!entry->owner) continue;
            auto found = order.find(entry->owner);
            if (found != order.end()) ranked.emplace_back(found->second, entry);
        }
        // Topmost node first; one node's handlers in attach order.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto& [rank, entry] : ranked) graph.push_back(entry);
    }
    auto byPriority = [](const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) {
        return a->priority < b->priority;
    };
    // entries_ is in attach order, and a stable sort keeps that order among equal priorities.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void TouchDispatcher::touchDown(int id, Vec2 at) {
    if (active_.count(id)) touchCancel(id);  // a lost end: finish the old touch first
    Touch touch{id, at, at, at};
    // Recorded before the first call-back, so that a handler cancelling this touch from inside
    // began finds it.
    active_[id].touch = touch;
    for (const auto& entry : candidatesFor()) {
        if (entry->removed || !entry->handler->isEnabled() || !entry->handler->began) continue;
        Retained<TouchHandler> handler = entry->handler;
        Retained<Node> owner(entry->owner);  // a handler may remove its own node
        // Each handler gets its own copy, so changes it makes to the touch do not reach the next
        // one.
        Touch copy = touch;
        const auto began = handler->began;  // the call-back may replace itself
        if (!began(copy)) continue;
        auto active = active_.find(id);
        if (active == active_.end()) return;  // cancelled from inside the handler
        // A handler detached during its own began does not count as a claimer and does not
        // swallow; the next one is asked.
        if (entry->removed) continue;
        active->second.claimers.push_back(entry);
        // Read after began, so began itself can decide with setSwallows whether this touch goes
        // further.
        if (handler->swallows()) break;
    }
    auto active = active_.find(id);
    // A touch nobody claimed is forgotten, so its later moves and end are ignored and
    // activeTouchCount leaves it out.
    if (active != active_.end() && active->second.claimers.empty()) active_.erase(active);
}

bool TouchDispatcher::wheelTurned(Vec2 at, float notches) {
    for (const auto& entry : candidatesFor()) {
        if (entry->removed || !entry->handler->isEnabled()) continue;
        Retained<TouchHandler> handler = entry->handler;
        Retained<Node> owner(entry->owner);
        if (handler->wheel) {
            const auto wheel = handler->wheel;  // the call-back may replace itself
            if (wheel(at, notches)) return true;
            continue;
        }
        // Fixed-priority handlers have no owner and so do not stop the wheel here. The caller gets
        // the same false as when no handler wanted it.
        if (handler->swallows() && owner && owner->hitTest(at)) return false;
    }
    return false;
}

// A handler counts here whether or not it swallows or has a began call-back; only being enabled
// and the hit test matter.
Node* TouchDispatcher::frontOwnerAt(Vec2 at) const {
    for (const auto& entry : candidatesFor()) {
        if (!entry->owner || entry->removed || !entry->handler->isEnabled()) continue;
        if (entry->owner->hitTest(at)) return entry->owner;
    }
    return nullptr;
}

// Being enabled is not checked: a handler disabled after its claim still gets the moves, and
// finish treats it the same way.
void TouchDispatcher::touchMove(int id, Vec2 at) {
    auto active = active_.find(id);
    if (active == active_.end()) return;
    Touch& touch = active->second.touch;
    touch.previousLocation = touch.location;
    touch.location = at;
    const Touch current = touch;
    // Copied, like the touch above, because a call-back may end this touch and so erase the record
    // being read.
    const auto claimers = active->second.claimers;
    for (const auto& entry : claimers) {
        if (entry->removed || !entry->handler->moved) continue;
        Retained<TouchHandler> handler = entry->handler;
        Retained<Node> owner(entry->owner);
        Touch copy = current;
        const auto moved = handler->moved;
        moved(copy);
    }
}

void TouchDispatcher::touchUp(int id, Vec2 at) {
    finish(id, at, false);
}

void TouchDispatcher::touchCancel(int id) {
    auto active = active_.find(id);
    if (active == active_.end()) return;
    finish(id, active->second.touch.location, true);
}

// The shared end of touchUp and touchCancel. A cancel passes the last known location as the end
// point, so delta() is zero for the cancelled call-back.
void TouchDispatcher::finish(int id, Vec2 at, bool cancelled) {
    auto active = active_.find(id);
    if (active == active_.end()) return;
    Touch touch = active->second.touch;
    touch.previousLocation = touch.location;
    touch.location = at;
    const auto claimers = std::move(active->second.claimers);
    active_.erase(active);  // over before the call-backs, which may start new touches
    for (const auto& entry : claimers) {
        if (entry->removed) continue;
        Retained<TouchHandler> handler = entry->handler;
        Retained<Node> owner(entry->owner);
        Touch copy = touch;
        const auto fn = cancelled ? handler->cancelled : handler->ended;
        if (fn) fn(copy);
    }
}

// Takes the first touch anew each time, because call-backs may change active_. finish erases a
// touch before calling out, so the map shrinks each round unless a call-back starts another touch,
// which is then cancelled too.
void TouchDispatcher::cancelAll() {
    while (!active_.empty()) touchCancel(active_.begin()->first);
}

}  // namespace engine
