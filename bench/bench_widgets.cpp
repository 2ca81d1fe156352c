// Widget benchmarks: one headless frame (input, updates and drawing at 750x1334) of a list area
// holding 300 rows of wrapped Japanese text, at rest and while it glides; the first frame, which
// fills the glyph atlas, is left out of the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/stage.h"
#include "engine/harness/harness.h"
#include "engine/render/label.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/resources/resource_files.h"
#include "engine/widgets/list_area.h"
#include "engine/widgets/panel.h"

using namespace engine;

namespace {

const char* const kLines[] = {
    "時計塔の鐘が鳴ったとき、誰もいないはずの部屋から小さな足音が聞こえてきた。",
    "メッセージが届いた。「今夜、あの場所で待っている」とだけ書かれている。",
    "ヒカルは振り返った。扉の向こうに、見覚えのある影が立っていた。",
    "夜明けまであと少し。それまでに、この謎を解かなければならない。",
};

struct ListScene {
    Harness harness;
    std::unique_ptr<OffscreenCanvas> canvas;
    ListArea* list = nullptr;

    ListScene() {
        ResourceFiles::instance().setRoot("/");
        ResourceFiles::instance().setSearchPaths({"/usr/share/fonts/opentype/noto"});
        canvas = OffscreenCanvas::create(750, 1334, {750, 1334});
        Node* scene = Node::create();
        harness.runScene(scene);
        list = ListArea::create({690, 1100});
        list->setPosition(30, 117);
        list->setSwallowsTouches(false);
        for (int i = 0; i < 300; ++i) {
            const std::string text = std::to_string(i + 1) + "．" + kLines[i % 4];
            Label* label = Label::create(text, "NotoSansCJK-Regular.ttc", 30, 630);
            label->setLineHeight(72);
            Panel* row = Panel::create({690, label->contentSize().height + 60});
            label->setPosition(345, row->contentSize().height / 2);
            row->addChild(label);
            list->append(row);
        }
        scene->addChild(list);
        harness.stage().setCanvas(canvas.get());
        harness.advanceFrames(1);  // the first frame fills the glyph atlas
    }
    ~ListScene() { harness.stage().setCanvas(nullptr); }
};

void BM_ListFrameAtRest(benchmark::State& state) {
    ListScene s;
    for (auto _ : state) s.harness.advanceFrames(1);
    state.counters["rows"] = 300;
}
BENCHMARK(BM_ListFrameAtRest)->Unit(benchmark::kMillisecond);

void BM_ListFrameGliding(benchmark::State& state) {
    ListScene s;
    bool down = true;
    for (auto _ : state) {
        if (!s.list->isMoving()) {
            s.list->glideToOffset(down ? s.list->maxScrollOffset() : 0, 2.0, false);
            down = !down;
        }
        s.harness.advanceFrames(1);
    }
}
BENCHMARK(BM_ListFrameGliding)->Unit(benchmark::kMillisecond);

}  // namespace
