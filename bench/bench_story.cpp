// Story player benchmarks:
//  - one step advance — a tap on the story through the touch dispatch up to the next talk step
//    shown (its progress written to the store, the script read again, the stage rebuilt and the
//    text reveal started) — on scene scripts of 2,000 and 20,000 rows;
//  - a talk step of 20,000 to 160,000 letters (Latin letters without a break point, the worst
//    case for line breaking) from showing to leaving: the story player opened on it, a frame
//    drawn, the tap that shows the text whole, a frame drawn, the tap to the next step that takes
//    it away, a frame drawn. The time should grow in proportion to the letters.
//
//   cmake --build build/<name>-release --target bench_story &&
//   build/<name>-release/bench/bench_story
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/stage.h"
#include "engine/harness/harness.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/resources/resource_files.h"
#include "engine/services/device.h"
#include "engine/services/persistent_store.h"
#include "game/base/Utils.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/state/GameController.h"

namespace {

const std::string kPack = HB_DEFAULT_CONTENT_DIR;

std::filesystem::path makeFolder() {
    std::string folder =
        (std::filesystem::temp_directory_path() / "hb_bench_story_XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return {};
    std::filesystem::create_directories(std::filesystem::path(folder) / "data");
    return folder;
}

// Talk rows with a speaker, music, a background and a silhouette pair, as a chapter has them.
void writeScript(const std::filesystem::path& folder, int rows) {
    std::ofstream out(folder / "data" / "1章.csv", std::ios::binary);
    out << "step,name,text,action,condition,note,silhouette1,silhouette2,bgm,se,note2,image,note3,"
           "choice1,choice2,file1,file2,dictionary\n";
    for (int i = 1; i <= rows; ++i) {
        out << i << ",ヒカル,時計塔の鐘がまた鳴った。誰かが上にいる。" << i
            << ",8,1,,1,2,bgm_mystery.mp3,,,bg_clocktower,,,,,,\n";
    }
}

void StepAdvance(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::filesystem::path folder = makeFolder();
    writeScript(folder, rows);
    engine::PersistentStore::instance().open((folder / "store.sqlite3").string());
    auto& files = engine::ResourceFiles::instance();
    files.setRoot("/");
    files.setSearchPaths({folder.string(), kPack + "/res", kPack});
    engine::Device::instance().setHeadless(true);
    Utils::loadUpSpriteFrameCached("novel_common_0001.plist");
    Utils::loadUpSpriteFrameCached("novel_common_0002.plist");

    {
        engine::Harness harness;
        engine::Node* root = engine::Node::create();
        harness.runScene(root);
        auto& game = GameController::getInstance();
        game.setCurrentGameScene("1");
        game.setCurrentGameStepInScene(rows / 2, "1");
        Layer_GamePlay* play = Layer_GamePlay::create();
        root->addChild(play, Layer_GamePlay::kZInRootScene);
        harness.advanceFrames(1);

        auto& touches = harness.stage().touches();
        const engine::Vec2 at{375, 1000};
        for (auto _ : state) {
            state.PauseTiming();
            Utils::getInstance().stopActionText();  // the text is whole: the tap moves on
            if (game.getCurrentGameStepInScene("1") >= rows - 1) {
                game.setCurrentGameStepInScene(rows / 2, "1");
            }
            harness.advanceFrames(1);  // drains the frame's objects
            state.ResumeTiming();

            touches.touchDown(0, at);
            touches.touchUp(0, at);
        }
        state.counters["rows"] = rows;
    }
    engine::PersistentStore::instance().close();
    std::filesystem::remove_all(folder);
}

BENCHMARK(StepAdvance)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void LongTalkStepShownAndLeft(benchmark::State& state) {
    const int letters = static_cast<int>(state.range(0));
    constexpr int kLongSteps = 4;  // rows 2, 4, ...: long texts; rows 1, 3, ...: short ones
    const std::filesystem::path folder = makeFolder();
    {
        std::ofstream out(folder / "data" / "1章.csv", std::ios::binary);
        out << "step,name,text,action,condition,note,silhouette1,silhouette2,bgm,se,note2,image,"
               "note3,choice1,choice2,file1,file2,dictionary\n";
        int row = 1;
        for (int k = 0; k <= kLongSteps; ++k) {
            out << row++ << ",ヒカル,短い台詞。,8,1,,,,,,,bg_clocktower,,,,,,\n";
            if (k == kLongSteps) break;
            out << row++ << ",ヒカル,";
            for (int i = 0; i < letters; ++i) out << static_cast<char>('a' + i % 26);
            out << ",8,1,,,,,,,bg_clocktower,,,,,,\n";
        }
    }
    engine::PersistentStore::instance().open((folder / "store.sqlite3").string());
    auto& files = engine::ResourceFiles::instance();
    files.setRoot("/");
    files.setSearchPaths({folder.string(), kPack + "/res", kPack});
    engine::Device::instance().setHeadless(true);
    Utils::loadUpSpriteFrameCached("novel_common_0001.plist");
    Utils::loadUpSpriteFrameCached("novel_common_0002.plist");
    {
        engine::Harness harness;
        engine::Node* root = engine::Node::create();
        harness.runScene(root);
        auto canvas = engine::OffscreenCanvas::create(750, 1334, {750, 1334});
        auto frame = [&] {
            harness.advanceFrames(1);
            canvas->beginFrame({0, 0, 0, 255});
            root->visit(*canvas, engine::DrawContext{});
            canvas->endFrame();
        };
        auto& game = GameController::getInstance();
        auto& touches = harness.stage().touches();
        const engine::Vec2 at{375, 1000};
        auto tap = [&] {
            touches.touchDown(0, at);
            touches.touchUp(0, at);
        };
        Layer_GamePlay* play = nullptr;
        for (auto _ : state) {
            if (!play || game.getCurrentGameStepInScene("1") >= 2 * kLongSteps + 1) {
                state.PauseTiming();  // back to the first short step with a new story player
                if (play) play->removeFromParent();
                game.setCurrentGameScene("1");
                game.setCurrentGameStepInScene(1, "1");
                play = Layer_GamePlay::create();
                root->addChild(play, Layer_GamePlay::kZInRootScene);
                frame();
                Utils::getInstance().stopActionText();
                frame();
                state.ResumeTiming();
            }
            tap();  // the long text is shown, letter by letter
            frame();
            tap();  // it appears whole
            frame();
            tap();  // the next step takes it away
            frame();
            Utils::getInstance().stopActionText();  // the short text whole, ready for a tap
        }
        state.SetComplexityN(letters);
        state.counters["letters"] = letters;
    }
    engine::PersistentStore::instance().close();
    std::filesystem::remove_all(folder);
}

BENCHMARK(LongTalkStepShownAndLeft)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
