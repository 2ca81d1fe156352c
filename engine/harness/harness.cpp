// Harness: stepping the stage on a virtual clock and playing input at design points.
#include "engine/harness/harness.h"

#include <cmath>
#include <memory>

#include "engine/harness/node_query.h"
#include "engine/harness/tree_dump.h"

namespace engine {

// Runs the stage frame by frame on a clock that moves only when told. The constructor ends
// whatever the stage was running and sets it up afresh; the input methods queue events in view
// coordinates and then step, so that a frame can take them up. All time passes through step, which
// does nothing once a stop is requested, so input queued after that gets no frame from the
// harness.
Harness::Harness(HarnessOptions options) : options_(options) {
    if (options_.framesPerSecond <= 0) options_.framesPerSecond = 60;
    Stage& stage = Stage::instance();
    stage.end();
    stage.startLoop();
    stage.setCanvas(nullptr);
    stage.setViewSize(options_.viewPixels);
    stage.setDesignResolution(options_.design);
    stage.setSafeArea({});
    stage.setFrameInterval(1.0 / options_.framesPerSecond);
    auto clock = std::make_unique<VirtualClock>(options_.framesPerSecond);
    // Taken before the move empties the unique_ptr. The stage owns the clock, so this pointer is
    // good only until the stage is given another one.
    clock_ = clock.get();
    stage.setClock(std::move(clock));
    stage.runScene(Node::create());
}

Harness::~Harness() {
    Stage& stage = Stage::instance();
    stage.end();
    stage.setCanvas(nullptr);
    stage.setClock(std::make_unique<SteadyClock>());
}

void Harness::runScene(Node* scene) {
    Stage::instance().runScene(scene);
}

void Harness::step() {
    if (stopRequested_) return;
    // The clock moves first, so the frame runs at the new time; the hook then sees the finished
    // frame.
    clock_->advanceFrames(1);
    Stage::instance().frame();
    if (afterFrame_) afterFrame_();
}

void Harness::advanceFrames(int64_t n) {
    for (int64_t i = 0; i < n && !stopRequested_; ++i) step();
}

void Harness::advanceSeconds(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative values.
    if (!(seconds > 0)) return;
    // Rounds to the nearest frame: 0.26 seconds at 60 frames per second is 15.6, so 16 frames.
    advanceFrames(std::llround(seconds * options_.framesPerSecond));
}

void Harness::queueDown(Vec2 design) {
    Stage::instance().queueTouchDown(0, Stage::instance().designToView(design));
}

void Harness::tap(Vec2 design, int holdFrames) {
    Stage& stage = Stage::instance();
    queueDown(design);
    // At least one frame runs between down and up, even for a hold of zero or less.
    advanceFrames(std::max(1, holdFrames));
    stage.queueTouchUp(0, stage.designToView(design));
    step();
}

void Harness::drag(Vec2 from, Vec2 to, double seconds) {
    Stage& stage = Stage::instance();
    // 0.05 seconds at 60 frames per second gives 3 moves, at one third, two thirds and the end;
    // with the down and up frames the drag takes 5 steps.
    const int64_t moves = std::max<int64_t>(1, std::llround(seconds * options_.framesPerSecond));
    queueDown(from);
    step();
    for (int64_t i = 1; i <= moves; ++i) {
        const float p = static_cast<float>(i) / static_cast<float>(moves);
        // The last move uses the target itself, so float rounding cannot leave it slightly off.
        const Vec2 at = i == moves ? to : from + (to - from) * p;
        stage.queueTouchMove(0, stage.designToView(at));
        step();
    }
    stage.queueTouchUp(0, stage.designToView(to));
    step();
}

void Harness::typeText(const std::string& utf8) {
    Stage::instance().queueText(utf8);
    step();
}

void Harness::turnWheel(Vec2 design, float notches) {
    Stage::instance().queueWheel(Stage::instance().designToView(design), notches);
    step();
}

void Harness::pressKey(Key key) {
    Stage::instance().queueKey(key);
    step();
}

Node* Harness::find(const std::string& tagPath) const {
    return findByTagPath(scene(), tagPath);
}

Node* Harness::findType(const std::string& typeName) const {
    return findFirstOfType(scene(), typeName);
}

std::vector<Node*> Harness::findAllOfType(const std::string& typeName) const {
    // Without the qualifier the name would find this one-argument member instead of the free
    // function.
    return engine::findAllOfType(scene(), typeName);
}

std::string Harness::dumpTree() const {
    return engine::dumpTree(scene());
}

}  // namespace engine
