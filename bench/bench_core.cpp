// Engine core benchmarks: one frame of a scene whose 10,000 nodes each run a forever-repeated
// sequence, and one touch dispatched through 1,000 scene-graph handlers.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/action.h"
#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/core/stage.h"

using namespace engine;

namespace {

// Ends whatever the shared stage was running, so each benchmark starts from an empty scene. The
// stage owns the clock; the caller only borrows the pointer to step time.
VirtualClock* freshStage() {
    Stage& stage = Stage::instance();
    stage.end();
    auto clock = std::make_unique<VirtualClock>(60);
    // Taken before the move, which leaves `clock` null.
    VirtualClock* raw = clock.get();
    stage.setClock(std::move(clock));
    stage.runScene(Node::create());
    return raw;
}

void BM_FrameWithActions(benchmark::State& state) {
    VirtualClock* clock = freshStage();
    Node* scene = Stage::instance().runningScene();
    for (int64_t i = 0; i < state.range(0); ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        // One round lasts 0.5 + 0.25 + 0.5 + 0.25 = 1.5 s, or 90 frames at 60 a second. The moves
        // cancel out and the fade ends at 255, so repeats don't drift.
        node->startAction(
            act::forever(act::chain({act::moveBy(0.5, {10, 0}), act::fadeTo(0.25, 100),
                                     act::moveBy(0.5, {-10, 0}), act::fadeTo(0.25, 255)})));
    }
    for (auto _ : state) {
        // Time moves only here; without this step the actions would have no time to advance by.
        clock->advanceFrames(1);
        Stage::instance().frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Stage::instance().end();
}
BENCHMARK(BM_FrameWithActions)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TouchThroughHandlers(benchmark::State& state) {
    freshStage();
    Stage& stage = Stage::instance();
    Node* scene = stage.runningScene();
    int asked = 0;
    for (int64_t i = 0; i < state.range(0); ++i) {
        Node* node = Node::create();
        // Spreads the handlers' nodes over z orders 0 to 6.
        scene->addChild(node, static_cast<int>(i % 7));
        TouchHandler* handler = TouchHandler::create();
        handler->began = [&asked](Touch&) {
            ++asked;
            return false;  // refuse, so every handler is asked
        };
        stage.touches().attach(handler, node);
    }
    // Releases what the setup left in the pool before timing starts.
    ReleasePool::current().drain();
    for (auto _ : state) {
        stage.touches().touchDown(1, {100, 100});
        // Ends touch 1 so the next iteration can press the same id again.
        stage.touches().touchUp(1, {100, 100});
    }
    benchmark::DoNotOptimize(asked);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    stage.end();
}
BENCHMARK(BM_TouchThroughHandlers)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
