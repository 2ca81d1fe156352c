// Reading-menu benchmarks, headless at 750x1334 on the software renderer, over the demo pack's
// art and fonts, each drawing the frame the player sees:
//  - opening the backlog over the story at the last step of a generated 2,000-row scene (talk,
//    veil texts and, every eighth row, a chat step of a 600-message chat log): the script and the
//    chat log read again, up to the first frame drawn; and up to the frame on which the last of
//    its entries is laid out;
//  - opening the term dictionary with 1,000 unlocked terms (334 pages) over the story, and its
//    first frame;
//  - one frame of the open 2,000-row backlog while a finger drags it (a move, then the frame).
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DHB_TESTS=OFF
//   cmake --build build/bench --target bench_menus && SDL_VIDEODRIVER=dummy build/bench/bench/bench_menus
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/stage.h"
#include "engine/harness/harness.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/resources/resource_files.h"
#include "engine/services/device.h"
#include "engine/services/persistent_store.h"
#include "engine/widgets/list_area.h"
#include "engine/widgets/paged_area.h"
#include "game/base/Utils.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Log.h"
#include "game/gameplay/ReadSteps.h"
#include "game/screens/Layer_Dictionary.h"
#include "game/state/AccessSettings.h"
#include "game/state/GameController.h"

namespace {

const std::string kPack = HB_DEFAULT_CONTENT_DIR;
constexpr int kSceneRows = 2000;
constexpr int kChatMessages = 600;
constexpr int kTerms = 1000;

const char* const kLines[] = {
    "時計塔の鐘がまた鳴った。誰かが上にいる。ヒカルは息を殺して階段を見上げた。",
    "「なつみ、そこにいるの？」返事はない。ただ、古い木の床がきしむ音だけが聞こえた。",
    "旧校舎の廊下には、十年前の文化祭のポスターがまだ貼られたままになっている。",
};

std::filesystem::path makeFolder() {
    std::string folder = (std::filesystem::temp_directory_path() / "hb_bench_menus_XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return {};
    std::filesystem::create_directories(std::filesystem::path(folder) / "data");
    return folder;
}

// Talk rows with a speaker, a veil narration every fifth row, a chat step every eighth; the last
// row is a talk row, where a player opens the backlog (over a chat it does not open).
void writeContent(const std::filesystem::path& folder) {
    std::ofstream script(folder / "data" / "1章.csv", std::ios::binary);
    script << "step,name,text,action,condition,note,silhouette1,silhouette2,bgm,se,note2,image,"
              "note3,choice1,choice2,file1,file2,dictionary\n";
    for (int i = 1; i <= kSceneRows; ++i) {
        const bool last = i == kSceneRows;
        if (i % 8 == 0 && !last) {
            script << i << ",,line_" << (i * 7) % kChatMessages + 1 << ",2,1,,,,bgm_mystery.mp3,,,,,,,,,\n";
        } else if (i % 5 == 0 && !last) {
            script << i << ",," << kLines[i % 3] << ",7,1,,,,bgm_mystery.mp3,,,,,,,,,\n";
        } else {
            script << i << "," << (i % 2 ? "ヒカル" : "ゆり") << "," << kLines[i % 3]
                   << ",8,1,,1,2,bgm_mystery.mp3,,,bg_clocktower,,,,,,\n";
        }
    }
    std::ofstream chat(folder / "line_message.csv", std::ios::binary);
    chat << "id,from,to,text,date,chapter,clear_history\n";
    for (int id = 1; id <= kChatMessages; ++id) {
        chat << id << "," << (id % 2 ? 1 : 2) << "," << (id % 2 ? 2 : 1)
             << ",ヒカル、今どこ？時計塔の前で待ってる。" << id << ",4/11 23:58,1,0\n";
    }
    std::ofstream dictionary(folder / "dictionary.csv", std::ios::binary);
    dictionary << "term,explanation\n";
    for (int t = 0; t < kTerms; ++t) {
        dictionary << "用語" << t << "," << kLines[t % 3] << kLines[(t + 1) % 3] << "\n";
    }
}

// A story player on the generated scene at its last step, drawn on an offscreen canvas.
class MenusBench {
  public:
    // `detailedLog`: the log as the ログを詳しく option makes it, the chapter's history with its
    // first-read marks (every step was first read in this play) and 戻る buttons.
    explicit MenusBench(bool detailedLog = false) : folder_(makeFolder()) {
        writeContent(folder_);
        engine::PersistentStore::instance().open((folder_ / "store.sqlite3").string());
        auto& files = engine::ResourceFiles::instance();
        files.setRoot("/");
        files.setSearchPaths({folder_.string(), kPack + "/res", kPack + "/data", kPack});
        engine::Device::instance().setHeadless(true);
        harness_ = std::make_unique<engine::Harness>();
        canvas_ = engine::OffscreenCanvas::create(750, 1334, {750, 1334});
        engine::Stage::instance().setCanvas(canvas_.get());
        Utils::loadUpSpriteFrameCached("novel_common_0001.plist");
        Utils::loadUpSpriteFrameCached("novel_common_0002.plist");

        auto& game = GameController::getInstance();
        {
            auto commit = game.batch();
            access_options::setDetailedLog(detailedLog);
            if (detailedLog) {
                for (int step = 1; step <= kSceneRows; ++step) {
                    read_steps::markRead("1", step);
                    read_steps::markFirstReadInThisPlay("1", step);
                }
            }
        }
        game.setCurrentGameScene("1");
        game.setCurrentGameStepInScene(kSceneRows, "1");
        {
            auto commit = game.batch();
            for (int t = 0; t < kTerms; ++t) game.addDictionaryToList("用語" + std::to_string(t));
            game.setNumberDictionaryActivated(kTerms);
        }
        root_ = engine::Node::create();
        harness_->runScene(root_);
        play_ = Layer_GamePlay::create();
        root_->addChild(play_, Layer_GamePlay::kZInRootScene);
        harness_->advanceSeconds(3.0);  // the story's entrance and its text shown
        Utils::getInstance().stopActionText();
        harness_->advanceFrames(1);
    }
    ~MenusBench() {
        engine::Stage::instance().setCanvas(nullptr);
        harness_.reset();
        engine::PersistentStore::instance().close();
        std::filesystem::remove_all(folder_);
    }
    engine::Harness& harness() { return *harness_; }
    Layer_GamePlay* play() const { return play_; }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Harness> harness_;
    std::unique_ptr<engine::OffscreenCanvas> canvas_;
    engine::Node* root_ = nullptr;
    Layer_GamePlay* play_ = nullptr;
};

Layer_Log* backlogOf(Layer_GamePlay* play) {
    for (engine::Node* child : play->children()) {
        if (auto* log = dynamic_cast<Layer_Log*>(child)) return log;
    }
    return nullptr;
}

// The backlog opened as its button opens it, with a frame drawn; null (the benchmark stopped
// with the reason) when the story did not open it.
Layer_Log* openBacklog(MenusBench& bench, benchmark::State& state) {
    bench.play()->onClickLogMenu(nullptr);
    bench.harness().advanceFrames(1);
    Layer_Log* log = backlogOf(bench.play());
    if (log == nullptr) state.SkipWithError("the story did not open the backlog");
    return log;
}

// Opening through the story's own handler, as the backlog button does, up to the first frame
// drawn (the entries of its first two screens laid out; the newest ones in the detailed log).
void openLogOf2000Rows(benchmark::State& state, bool detailed) {
    MenusBench bench(detailed);
    size_t shown = 0;
    for (auto _ : state) {
        Layer_Log* log = openBacklog(bench, state);
        if (log == nullptr) break;
        state.PauseTiming();
        shown = log->list()->itemCount();
        log->removeFromParent();
        bench.harness().advanceFrames(1);
        state.ResumeTiming();
    }
    state.counters["shown"] = static_cast<double>(shown);
}

void BM_OpenBacklog2000Rows(benchmark::State& state) {
    openLogOf2000Rows(state, false);
}

void BM_OpenDetailedLog2000Rows(benchmark::State& state) {
    openLogOf2000Rows(state, true);
}

// The same up to the frame on which every entry is laid out (the rest come a batch a frame).
void fillLogOf2000Rows(benchmark::State& state, bool detailed) {
    MenusBench bench(detailed);
    size_t entries = 0;
    int frames = 0;
    for (auto _ : state) {
        frames = 1;
        Layer_Log* log = openBacklog(bench, state);
        if (log == nullptr) break;
        while (log->isFilling()) {
            bench.harness().advanceFrames(1);
            ++frames;
        }
        state.PauseTiming();
        entries = log->list()->itemCount();
        log->removeFromParent();
        bench.harness().advanceFrames(1);
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["frames"] = frames;
}

void BM_FillBacklog2000Rows(benchmark::State& state) {
    fillLogOf2000Rows(state, false);
}

void BM_FillDetailedLog2000Rows(benchmark::State& state) {
    fillLogOf2000Rows(state, true);
}

void BM_OpenDictionary1000Terms(benchmark::State& state) {
    MenusBench bench;
    int pages = 0;
    for (auto _ : state) {
        auto* window = createScreen<Layer_Dictionary>();
        bench.play()->addChild(window, Layer_GamePlay::kZOverlay);
        bench.harness().advanceFrames(1);
        state.PauseTiming();
        pages = window->pageView()->pageCount();
        window->removeFromParent();
        bench.harness().advanceFrames(1);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

// The finger moves up and down the list, 30 units a frame; each iteration is one move and the
// frame drawn after it.
void scrollLogFrame(benchmark::State& state, bool detailed) {
    MenusBench bench(detailed);
    Layer_Log* log = openBacklog(bench, state);
    if (log == nullptr) return;
    while (log->isFilling()) bench.harness().advanceFrames(1);
    auto& stage = engine::Stage::instance();
    float y = 300;
    float step = 30;
    stage.queueTouchDown(0, stage.designToView({375, y}));
    bench.harness().advanceFrames(1);
    for (auto _ : state) {
        y += step;
        if (y > 1200 || y < 300) step = -step;
        stage.queueTouchMove(0, stage.designToView({375, y}));
        bench.harness().advanceFrames(1);
    }
    stage.queueTouchUp(0, stage.designToView({375, y}));
    bench.harness().advanceFrames(1);
}

void BM_ScrollBacklogFrame(benchmark::State& state) {
    scrollLogFrame(state, false);
}

void BM_ScrollDetailedLogFrame(benchmark::State& state) {
    scrollLogFrame(state, true);
}

BENCHMARK(BM_OpenBacklog2000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillBacklog2000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDetailedLog2000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillDetailedLog2000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDictionary1000Terms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollBacklogFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollDetailedLogFrame)->Unit(benchmark::kMillisecond);

}  // namespace
