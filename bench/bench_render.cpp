// Rendering benchmarks, headless at 750x1334 on the software renderer:
//  - 300 wrapped Japanese labels (2-3 lines each), all of them on screen (stacked down the view
//    and starting again at the top when they reach the bottom, so they overlap in layers), one
//    frame after the first (glyphs already in the atlas, pages uploaded), drawn as batches;
//  - the same stack with every label split into letter nodes (as during a reveal);
//  - laying out one such label (line breaking with ICU, glyph placement).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/stage.h"
#include "engine/render/label.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/resources/resource_files.h"

namespace {

using namespace engine;

const char* const kTexts[] = {
    "窓の外では雨が降り続いていた。ヒカルは携帯の画面を見つめたまま、届くはずのない返事を待っている"
    "。",
    "「もしもし、聞こえる？」受話器の向こうから、懐かしい声がした。けれど、その声の主はもういないは"
    "ずだった。",
    "駅前の掲示板に貼られた一枚の写真。そこに写っていたのは、三年前に消えた友人の笑顔だった。",
    "既読の印はついたまま、返信は来ない。時計の針だけが、静かな部屋の中で時を刻んでいく。",
};

void setUp() {
    ResourceFiles::instance().setRoot("/");
    ResourceFiles::instance().setSearchPaths({"/usr/share/fonts/opentype/noto"});
    Stage::instance().setDesignResolution({750, 1334});
    Stage::instance().setViewSize({750, 1334});
}

// 300 labels, each wrapped at 710 units, stacked from the top of the view downwards; a label
// that would reach below the view starts a new layer at the top, so every label is drawn.
Retained<Node> makeStack(bool letters) {
    Retained<Node> root(Node::create());
    constexpr float kTop = 1334;
    float top = kTop;
    for (int i = 0; i < 300; ++i) {
        Label* label = Label::create(kTexts[i % 4], "NotoSansCJK-Regular.ttc", 30, 710);
        label->setLineHeight(44);
        label->setAnchorPoint({0.5f, 1.0f});
        label->setPosition(375, top);
        if (letters) {
            for (int k = 0; k < label->letterCount(); ++k) label->letter(k);
        }
        if (top - label->contentSize().height < 0) {
            top = kTop - 7 * static_cast<float>(i % 13);  // the next layer, a little lower
            label->setPosition(375, top);
        }
        top -= label->contentSize().height + 20;
        root->addChild(label);
    }
    return root;
}

void renderFrames(benchmark::State& state, bool letters) {
    setUp();
    Retained<Node> root = makeStack(letters);
    auto canvas = OffscreenCanvas::create(750, 1334, {750, 1334});
    auto frame = [&] {
        canvas->beginFrame({0, 0, 0, 255});
        root->visit(*canvas, DrawContext{});
        canvas->endFrame();
    };
    frame();  // the first frame uploads the glyph pages
    for (auto _ : state) frame();
    state.counters["labels"] = 300;
}

void BM_LabelStack300(benchmark::State& state) {
    renderFrames(state, false);
}
void BM_LabelStack300Letters(benchmark::State& state) {
    renderFrames(state, true);
}

void BM_LayoutOneLabel(benchmark::State& state) {
    setUp();
    Retained<Label> label(Label::create(kTexts[1], "NotoSansCJK-Regular.ttc", 30, 710));
    int i = 0;
    for (auto _ : state) {
        label->setText(kTexts[i++ % 4]);
        benchmark::DoNotOptimize(label->lineCount());
    }
}

BENCHMARK(BM_LabelStack300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelStack300Letters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutOneLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
