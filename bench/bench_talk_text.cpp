// A very long talk step in the story player, drawn on the software canvas at 750x1334 as the
// window draws it: the text box's text of 10,000, 100,000 and 1,000,000 letters (sentences of
// Japanese, one line feed every few sentences, as a cell that an unclosed quote ran on would be)
// revealed letter by letter for a second of frames, completed with a tap, read for a moment,
// then left for the next step with another tap. Each iteration builds the story player afresh,
// reading the script from its file. The counters: peak_rss_mb, the process's peak resident memory
// over the iteration (its high-water mark reset at the start), above_start_mb, that peak less the
// memory resident when the iteration began, and frame_ms, the median frame (stage frame and
// drawing) while the text appears.
//
//   build/release/bench/bench_talk_text    (HB_BENCH_SHOT=name writes name-reveal.png and
//                                           name-whole.png, the frames mid-reveal and whole)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// A story's sentences, 20 letters each.
const char* const kSentences[] = {
    "その夜、時計塔の鐘は十三回鳴った。誰も",
    "が眠っているはずの時刻に、旧校舎の窓に灯",
    "りがともった。ヒカルはスマホを握りしめ、",
    "ゆりからの最後のメッセージを読み返した。",
};

// `letters` letters of text, a line feed after every fifth sentence.
std::string longText(int letters) {
    std::string text;
    for (int written = 0, sentence = 0; written < letters; ++sentence) {
        text += kSentences[sentence % 4];
        written += 20;
        if (sentence % 5 == 4 && written < letters) {
            text += "\n";
            ++written;
        }
    }
    return text;
}

void writeScript(const std::filesystem::path& folder, int letters) {
    std::ofstream out(folder / "data" / "1章.csv", std::ios::binary);
    out << "step,name,text,action,condition,note,silhouette1,silhouette2,bgm,se,note2,image,note3,"
           "choice1,choice2,file1,file2,dictionary\n";
    out << "1,ユリ,\"" << longText(letters) << "\",8,1,,1,2,,,,bg_clocktower,,,,,,\n";
    out << "2,ユリ,「行こう」,8,1,,1,2,,,,bg_clocktower,,,,,,\n";
}

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
double statusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) != 0) continue;
        std::istringstream value(line.substr(field.size() + 1));
        double kilobytes = 0;
        value >> kilobytes;
        return kilobytes / 1024;
    }
    return 0;
}

// Starts the peak resident memory afresh from what is resident now.
bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear);
}

void BM_LongTalkStep(benchmark::State& state) {
    const int letters = static_cast<int>(state.range(0));
    std::string folder =
        (std::filesystem::temp_directory_path() / "hb_bench_talk_XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return state.SkipWithError("no temporary folder");
    std::filesystem::create_directories(std::filesystem::path(folder) / "data");
    writeScript(folder, letters);
    engine::PersistentStore::instance().open(folder + "/store.sqlite3");
    auto& files = engine::ResourceFiles::instance();
    files.setRoot("/");
    files.setSearchPaths(
        {folder, kPack + "/res", kPack + "/fonts", kPack + "/data", kPack + "/sounds", kPack});
    engine::Device::instance().setHeadless(true);
    Utils::loadUpSpriteFrameCached("novel_common_0001.plist");
    Utils::loadUpSpriteFrameCached("novel_common_0002.plist");
    auto canvas = engine::OffscreenCanvas::create(750, 1334, {750, 1334});
    double peak = 0, aboveStart = 0;
    std::vector<double> frames;
    for (auto _ : state) {
        if (!resetPeakMemory()) return state.SkipWithError("cannot reset the peak memory");
        const double start = statusMegabytes("VmRSS");
        {
            engine::Harness harness;
            engine::Node* root = engine::Node::create();
            harness.runScene(root);
            if (engine::Sprite* screen = engine::Sprite::create("bg_common.png")) {
                screen->setPosition(375, 667);
                root->addChild(screen, 0);
            }
            auto& game = GameController::getInstance();
            game.setCurrentGameScene("1");
            game.setCurrentGameStepInScene(1, "1");
            Layer_GamePlay* play = Layer_GamePlay::create();
            root->addChild(play, Layer_GamePlay::kZInRootScene);
            auto frame = [&] {
                const auto began = std::chrono::steady_clock::now();
                harness.advanceFrames(1);
                canvas->beginFrame({0, 0, 0, 255});
                root->visit(*canvas, engine::DrawContext{});
                canvas->endFrame();
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
                return took.count();
            };
            for (int i = 0; i < 60; ++i) frames.push_back(frame());  // a second of the reveal
            if (const char* shot = getenv("HB_BENCH_SHOT")) canvas->savePng(shot + std::string("-reveal.png"));
            harness.tap({375, 1000});                                // the whole text at once
            for (int i = 0; i < 30; ++i) frame();
            if (const char* shot = getenv("HB_BENCH_SHOT")) canvas->savePng(shot + std::string("-whole.png"));
            harness.tap({375, 1000});  // on to the next step
            for (int i = 0; i < 30; ++i) frame();
            state.counters["next_step"] = game.getCurrentGameStepInScene("1");
            root->removeAllChildren(true);
            harness.advanceFrames(1);
        }
        peak = statusMegabytes("VmHWM");
        aboveStart = peak - start;
    }
    std::sort(frames.begin(), frames.end());
    state.counters["peak_rss_mb"] = peak;
    state.counters["above_start_mb"] = aboveStart;
    if (!frames.empty()) state.counters["frame_ms"] = frames[frames.size() / 2] * 1000;
    engine::PersistentStore::instance().close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LongTalkStep)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
