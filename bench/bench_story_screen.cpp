// The story screen drawn, frame after frame, as the window draws it: the story player in the
// phone frame (the common sheets' phone body and screen), a talk step's background and two
// silhouettes, and over them a veil step (black at opacity 205 with its narration, the blinking
// tap indicator). Each benchmark iteration is one frame: the stage's frame (timers, actions) and
// the drawing; the time reported is the median frame, the counter p99_ms the 99th percentile,
// faults_per_frame the memory pages the process touched for the first time in a frame.
//
//  - BM_VeiledTalkFrame: on the software canvas at the design size, 750x1334 (drawn 1:1, never
//    shown: the cost of drawing alone);
//  - BM_VeiledTalkFrameInWindow: in a real window of the size a player gets on a 1080-pixel
//    display, 518x921 (HB_BENCH_WINDOW=WxH for another), through the window's own renderer, every
//    frame presented (vsync off, so the time is the frame's own work). SDL_VIDEODRIVER=dummy
//    gives the software renderer; on an X server (DISPLAY=:N, Xvfb) SDL picks OpenGL, and
//    SDL_RENDER_DRIVER=software the software one there. Skipped where no window can open.
//
//   build/release/bench/bench_story_screen      (HB_BENCH_SHOT=file.png writes the last frame)
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/harness/harness.h"
#include "engine/render/game_window.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/render/sprite.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/resource_files.h"
#include "engine/services/device.h"
#include "engine/services/persistent_store.h"
#include "game/base/Utils.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/state/GameController.h"

namespace {

const std::string kPack = HB_DEFAULT_CONTENT_DIR;

void writeScript(const std::filesystem::path& folder) {
    std::ofstream out(folder / "data" / "1章.csv", std::ios::binary);
    out << "step,name,text,action,condition,note,silhouette1,silhouette2,bgm,se,note2,image,note3,"
           "choice1,choice2,file1,file2,dictionary\n";
    out << "1,ユリ,「鐘の音、聞こえた？」,8,1,,1,2,bgm_mystery.mp3,,,bg_clocktower,,,,,,\n";
    out << "2,,\"その夜、時計塔の鐘は十三回鳴った。\n誰もが眠っているはずの時刻に、"
           "旧校舎の窓に灯りがともった。\",4,1,,1,2,bgm_mystery.mp3,,,bg_clocktower,,,,,,\n";
    out << "3,ユリ,「行こう」,8,1,,1,2,bgm_mystery.mp3,,,bg_clocktower,,,,,,\n";
}

// The demo pack searched as the game searches it, a store and a three-step script in a fresh
// folder; removed again at the end.
class StoryScreenContent {
  public:
    StoryScreenContent() {
        folder_ = (std::filesystem::temp_directory_path() / "hb_bench_screen_XXXXXX").string();
        if (mkdtemp(folder_.data()) == nullptr) {
            folder_.clear();
            return;
        }
        std::filesystem::create_directories(std::filesystem::path(folder_) / "data");
        writeScript(folder_);
        engine::PersistentStore::instance().open(folder_ + "/store.sqlite3");
        auto& files = engine::ResourceFiles::instance();
        files.setRoot("/");
        files.setSearchPaths({folder_, kPack + "/res", kPack + "/fonts", kPack + "/data",
                              kPack + "/sounds", kPack});
        Utils::loadUpSpriteFrameCached("novel_common_0001.plist");
        Utils::loadUpSpriteFrameCached("novel_common_0002.plist");
    }
    ~StoryScreenContent() {
        engine::PersistentStore::instance().close();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    bool ready() const { return !folder_.empty(); }

  private:
    std::string folder_;
};

// The phone body and screen, and the story player moved on to its veil step.
Layer_GamePlay* showVeiledStep(engine::Harness& harness, engine::Node* root) {
    if (engine::Sprite* screen = engine::Sprite::create("bg_common.png")) {
        screen->setPosition(375, 667);
        root->addChild(screen, 0);
    }
    auto& game = GameController::getInstance();
    game.setCurrentGameScene("1");
    game.setCurrentGameStepInScene(1, "1");
    Layer_GamePlay* play = Layer_GamePlay::create();
    root->addChild(play, Layer_GamePlay::kZInRootScene);
    harness.advanceFrames(2);
    Utils::getInstance().stopActionText();
    harness.tap({375, 1000});  // to the veil step
    harness.advanceFrames(30);
    return play;
}

// Times each iteration's frame; reports the median and the 99th percentile.
template <typename Frame>
void timeFrames(benchmark::State& state, Frame frame) {
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(state.max_iterations));
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        frames.push_back(took.count());
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        // Pages first touched (a fresh allocation each frame shows here), per frame.
        state.counters["faults_per_frame"] =
            static_cast<double>(after.ru_minflt - before.ru_minflt) /
            static_cast<double>(frames.size());
        state.counters["median_ms"] = frames[frames.size() / 2] * 1000;
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100] * 1000;
    }
}

void BM_VeiledTalkFrame(benchmark::State& state) {
    engine::Device::instance().setHeadless(true);
    StoryScreenContent content;
    if (!content.ready()) return state.SkipWithError("no temporary folder");
    engine::Harness harness;
    engine::Node* root = engine::Node::create();
    harness.runScene(root);
    Layer_GamePlay* play = showVeiledStep(harness, root);
    auto canvas = engine::OffscreenCanvas::create(750, 1334, {750, 1334});
    auto draw = [&] {
        canvas->beginFrame({0, 0, 0, 255});
        root->visit(*canvas, engine::DrawContext{});
        canvas->endFrame();
    };
    draw();  // the first frame uploads the pictures
    timeFrames(state, [&] {
        harness.advanceFrames(1);
        draw();
    });
    state.counters["veil"] = play->findChild(Layer_GamePlay::kTagMask) != nullptr;
    if (const char* shot = getenv("HB_BENCH_SHOT")) canvas->savePng(shot);  // to look at it
}
BENCHMARK(BM_VeiledTalkFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

engine::Size windowSize() {
    int w = 518, h = 921;
    if (const char* asked = getenv("HB_BENCH_WINDOW")) std::sscanf(asked, "%dx%d", &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void BM_VeiledTalkFrameInWindow(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    engine::Device::instance().setHeadless(false);
    StoryScreenContent content;
    if (!content.ready()) return state.SkipWithError("no temporary folder");
    const engine::Size size = windowSize();
    engine::HarnessOptions setup;
    setup.viewPixels = size;
    engine::Harness harness(setup);  // first: the window then sets the stage's view and canvas
    engine::GameWindow window;
    engine::WindowOptions options;
    options.size = size;
    if (!window.open(options)) return state.SkipWithError("no window can open here");
    engine::Node* root = engine::Node::create();
    harness.runScene(root);
    Layer_GamePlay* play = showVeiledStep(harness, root);
    auto frame = [&] {
        window.pumpEvents();
        harness.advanceFrames(1);  // the stage's frame, drawn on the window and presented
    };
    frame();  // the first frame uploads the pictures
    timeFrames(state, frame);
    state.counters["veil"] = play->findChild(Layer_GamePlay::kTagMask) != nullptr;
    if (const char* shot = getenv("HB_BENCH_SHOT")) {  // the window's last frame, to look at it
        window.captureNextFrame(
            [shot](const engine::CapturedImage& image) { engine::writePng(image, shot); });
        frame();
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(SDL_GetRenderer(window.sdlWindow()), &info) == 0)
        state.SetLabel(std::string(info.name) + " " + std::to_string(window.viewRect().w) + "x" +
                       std::to_string(window.viewRect().h));
    window.close();
}
BENCHMARK(BM_VeiledTalkFrameInWindow)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
