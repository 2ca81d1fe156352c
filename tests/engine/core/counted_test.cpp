// Reference counting: the release pool, retained holders, weak handles and failed creation.
#include "engine/core/counted.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts live objects to show when reference counting frees them. createAutoreleased hands the
// first reference to the release pool, drain() drops it, and only objects with another holder
// survive. The live count is shared by the tests, so each one must bring it back to 0.
struct Probe : Counted {
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init(bool ok) { return ok; }
};
int Probe::alive = 0;

// Autoreleases another object from its destructor, as a node dropping a child might.
struct Chained : Counted {
    ~Chained() override { createAutoreleased<Probe>(true); }
    bool init() { return true; }
};

TEST(Counted, DrainDropsUnclaimedObjectsAndKeepsRetainedOnes) {
    Probe* kept = createAutoreleased<Probe>(true);
    createAutoreleased<Probe>(true);
    kept->retain();
    EXPECT_EQ(Probe::alive, 2);
    ReleasePool::current().drain();
    EXPECT_EQ(Probe::alive, 1);
    // The pool's reference is gone and the one from retain() is left, so a single release frees
    // the object.
    EXPECT_EQ(kept->referenceCount(), 1);
    kept->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Counted, FailedInitReturnsNullWithoutLeaking) {
    EXPECT_EQ(createAutoreleased<Probe>(false), nullptr);
    EXPECT_EQ(Probe::alive, 0);
    // An object whose init fails is freed at once and leaves no entry in the pool, which would
    // otherwise point to freed memory.
    EXPECT_EQ(ReleasePool::current().pendingCount(), 0u);
}

TEST(Counted, ObjectsAutoreleasedDuringDrainAreDrainedToo) {
    createAutoreleased<Chained>();
    // Freeing the Chained object puts a Probe into the pool in mid-drain, so drain must go on
    // until the pool is empty.
    ReleasePool::current().drain();
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(ReleasePool::current().pendingCount(), 0u);
}

TEST(Counted, RetainedHoldsAndWeakSeesTheEnd) {
    Weak<Probe> weak;
    {
        Retained<Probe> strong = createAutoreleased<Probe>(true);
        weak = strong.get();
        Retained<Probe> copy = strong;
        // One reference each for the pool, strong and copy; the weak handle adds none.
        EXPECT_EQ(strong->referenceCount(), 3);
        ReleasePool::current().drain();
        EXPECT_EQ(weak.get(), strong.get());
        copy.reset();
        EXPECT_EQ(strong->referenceCount(), 1);
    }
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(weak);
}

}  // namespace
