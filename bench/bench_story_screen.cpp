// The story screen drawn, frame after frame, on the software canvas at 750x1334 as the window
// draws it: the story player in the phone frame (the common sheets' phone body and screen), a
// talk step's background and two silhouettes, and over them a veil step (black at opacity 205
// with its narration, the blinking tap indicator). Each benchmark iteration is one frame: the
// stage's frame (timers, actions) and the drawing; the time reported is the median frame, the
// counter p99_ms the 99th percentile.
//
//   build/release/bench/bench_story_screen      (HB_BENCH_SHOT=file.png writes the last frame)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/harness/harness.h"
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

void BM_VeiledTalkFrame(benchmark::State& state) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "hb_bench_screen_XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return state.SkipWithError("no temporary folder");
    std::filesystem::create_directories(std::filesystem::path(folder) / "data");
    writeScript(folder);
    engine::PersistentStore::instance().open(folder + "/store.sqlite3");
    auto& files = engine::ResourceFiles::instance();
    files.setRoot("/");
    files.setSearchPaths(
        {folder, kPack + "/res", kPack + "/fonts", kPack + "/data", kPack + "/sounds", kPack});
    engine::Device::instance().setHeadless(true);
    Utils::loadUpSpriteFrameCached("novel_common_0001.plist");
    Utils::loadUpSpriteFrameCached("novel_common_0002.plist");
    {
        engine::Harness harness;
        engine::Node* root = engine::Node::create();
        harness.runScene(root);
        // The phone body and screen behind every screen, as the background layer places them.
        engine::Sprite* screen = engine::Sprite::create("bg_common.png");
        if (screen) {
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

        auto canvas = engine::OffscreenCanvas::create(750, 1334, {750, 1334});
        auto draw = [&] {
            canvas->beginFrame({0, 0, 0, 255});
            root->visit(*canvas, engine::DrawContext{});
            canvas->endFrame();
        };
        draw();  // the first frame uploads the pictures
        std::vector<double> frames;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            harness.advanceFrames(1);
            draw();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            frames.push_back(took.count());
        }
        std::sort(frames.begin(), frames.end());
        if (!frames.empty()) {
            state.counters["median_ms"] = frames[frames.size() / 2] * 1000;
            state.counters["p99_ms"] = frames[frames.size() * 99 / 100] * 1000;
        }
        state.counters["veil"] = play->findChild(Layer_GamePlay::kTagMask) != nullptr;
        if (const char* shot = getenv("HB_BENCH_SHOT")) canvas->savePng(shot);  // to look at it
    }
    engine::PersistentStore::instance().close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_VeiledTalkFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
