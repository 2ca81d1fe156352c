// Reference counting, the per-frame release pool and the liveness token behind Weak<T>.
#include "engine/core/counted.h"

#include <cassert>

namespace engine {

Counted::~Counted() {
    if (alive_) *alive_ = false;
}

void Counted::release() {
    assert(refs_ > 0 && "release() without a matching reference");
    if (--refs_ == 0) delete this;
}

Counted* Counted::autorelease() {
    ReleasePool::current().add(this);
    return this;
}

const std::shared_ptr<bool>& Counted::aliveToken() {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

ReleasePool& ReleasePool::current() {
    // Never destroyed, like the stage: objects still pending at exit stay reachable.
    static ReleasePool* pool = new ReleasePool();
    return *pool;
}

void ReleasePool::drain() {
    // A destructor may autorelease further objects; keep going until nothing is pending.
    while (!pending_.empty()) {
        std::vector<Counted*> batch;
        batch.swap(pending_);
        for (Counted* object : batch) object->release();
    }
}

}  // namespace engine
