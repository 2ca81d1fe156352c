// Story player benchmarks:
//  - one step advance — a tap on the story through the touch dispatch up to the next step shown
//    (its progress written to the store and committed, the script looked up, the stage rebuilt
//    and the text reveal started) — on scene scripts of 2,000, 20,000 and 200,000 rows. The
//    scripts are shaped like a chapter: talk rows with a speaker, music, a background and a
//    silhouette pair, their texts quoted (with commas, doubled quotes, some over two lines), a
//    chat message arriving every tenth row and a veil every twentieth. The demo pack is searched
//    as the game searches it (res, fonts, data, sounds), so music and effects are found. The
//    script file is stamped an hour back, as a file installed with the game;
//  - a talk step of 20,000 to 160,000 letters (Latin letters without a break point, the worst
//    case for line breaking) from showing to leaving: the story player opened on it, a frame
//    drawn, the tap that shows the text whole, a frame drawn, the tap to the next step that takes
//    it away, a frame drawn. The time should grow in proportion to the letters.
//
//   cmake --build build/<name>-release --target bench_story &&
//   build/<name>-release/bench/bench_story
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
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
#include "game/phone/Layer_LineMessageDetail.h"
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

// One cell quoted as a spreadsheet writes it.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void writeScript(const std::filesystem::path& folder, int rows) {
    const std::filesystem::path file = folder / "data" / "1章.csv";
    {
        std::ofstream out(file, std::ios::binary);
        out << "step,name,text,action,condition,note,silhouette1,silhouette2,bgm,se,note2,image,"
               "note3,choice1,choice2,file1,file2,dictionary\n";
        for (int i = 1; i <= rows; ++i) {
            out << i << ',';
            if (i % 10 == 0) {  // a chat message arrives
                out << ",line_1" << (i / 10) % 8 << ",2,1,,,,bgm_mystery.mp3,se_bell.mp3,,,,,,,,\n";
            } else if (i % 20 == 5) {  // a veil with a narration
                out << ','
                    << quoted("鐘の音が、遠くで三度鳴った。\n誰も、それを数えてはいなかった。")
                    << ",4,1,,,,bgm_mystery.mp3,,,bg_clocktower,,,,,,\n";
            } else {
                std::string text =
                    "時計塔の鐘が、また鳴った。「誰か、上にいるの？」" + std::to_string(i);
                if (i % 3 == 0) text += "\nユリは\"ヒカル\"の名を呼んだ。";
                out << "ヒカル," << quoted(text)
                    << ",8,1,,1,2,bgm_mystery.mp3,,,bg_clocktower,,,,,,\n";
            }
        }
    }
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

void StepAdvance(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::filesystem::path folder = makeFolder();
    writeScript(folder, rows);
    engine::PersistentStore::instance().open((folder / "store.sqlite3").string());
    auto& files = engine::ResourceFiles::instance();
    files.setRoot("/");
    files.setSearchPaths({folder.string(), kPack + "/res", kPack + "/fonts", kPack + "/data",
                          kPack + "/sounds", kPack});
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
        // Before each tap the story is left to settle as a player would see it: a pause or an
        // arriving chat message (which holds taps for its opening) has run out and the text is
        // whole, so the timed tap moves the story on; a tap that still does not is counted apart.
        auto settled = [&] {
            auto* chat = dynamic_cast<Layer_LineMessageDetail*>(
                play->findChild(Layer_GamePlay::kTagAppLayer));
            return !play->isChangeRunningOrWaiting() && !(chat && chat->isSwallowingTouches());
        };
        int64_t moved = 0, idle = 0;
        const uint64_t commits = engine::PersistentStore::instance().commitCount();
        for (auto _ : state) {
            state.PauseTiming();
            if (game.getCurrentGameStepInScene("1") >= rows - 1) {
                game.setCurrentGameStepInScene(rows / 2, "1");
            }
            for (int frame = 0; frame < 600 && !settled(); ++frame) harness.advanceFrames(1);
            Utils::getInstance().stopActionText();  // the text is whole: the tap moves on
            harness.advanceFrames(1);               // drains the frame's objects
            const int before = game.getCurrentGameStepInScene("1");
            state.ResumeTiming();

            touches.touchDown(0, at);
            touches.touchUp(0, at);

            state.PauseTiming();
            (game.getCurrentGameStepInScene("1") != before ? moved : idle) += 1;
            state.ResumeTiming();
        }
        state.counters["rows"] = rows;
        state.counters["taps_moved"] = static_cast<double>(moved);
        state.counters["taps_idle"] = static_cast<double>(idle);
        // Durable commits a tap cost, the set-up between taps included (it writes nothing).
        state.counters["commits_per_tap"] =
            static_cast<double>(engine::PersistentStore::instance().commitCount() - commits) /
            static_cast<double>(std::max<int64_t>(moved + idle, 1));
    }
    engine::PersistentStore::instance().close();
    std::filesystem::remove_all(folder);
}

BENCHMARK(StepAdvance)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);
// 150 taps exactly, to count the process's syncs from outside (strace -f -c -e trace=fdatasync).
BENCHMARK(StepAdvance)->Arg(2000)->Iterations(150)->Unit(benchmark::kMicrosecond);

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
