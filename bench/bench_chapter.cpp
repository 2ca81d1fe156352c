// Chapter entry and memory over a playthrough of the demo, the game started as the desktop host
// starts it, every frame drawn on a 750x1334 software canvas that keeps its uploads (as the
// window does), on the harness's virtual clock at 60 frames a second.
//
//  - BM_ExecToFirstFrame/headless and /window: the real program started as a player starts it,
//    from exec to the first frame drawn (headless) or shown in a 518x921 window (an X server:
//    DISPLAY, e.g. Xvfb; skipped without one), then straight out again (a one-frame scenario):
//    the process's whole life, its exit included, so a little more than the start-up alone;
//  - BM_StartToFirstFrame: from the module's start, inside this already loaded process, to the
//    first drawn frame that shows the caution notice (once per process: run it alone);
//  - BM_OpeningFrame/first and /reentry: from the title screen, the continue button into chapter
//    1: the time of the frame in which the story player appears (it is built and first drawn
//    there); `worst_ms` is the longest frame from the tap to the end of the screen change. The
//    player then goes back to the title by its own way back. "first" drops the sheets kept
//    aside before each entry, as on the first entry after start-up; "reentry" keeps them.
//  - BM_CautionFrames: the caution screen untouched, from the first frame to the title screen:
//    the longest frame after the start-up frame and how many went over 16.7 ms;
//  - BM_Playthrough: a new story through the prologue and chapters 1 to 4 (the first choice
//    each time, every text completed and moved on at about three taps a second, the
//    end-of-chapter screen's next chapter button): `peak_MB` is the process's peak resident
//    memory over it (the peak is reset when it starts), `entry_worst_ms` the longest of the
//    frames that opened the story player (five entries), `frame_worst_ms` the longest frame.
//
//   build/release/bench/bench_chapter --benchmark_filter=Playthrough   (alone: a fresh process)
//
// HB_BENCH_FRAMES=1 in the environment prints every frame longer than 8 ms (HB_BENCH_FRAMES=16.7:
// longer than 16.7 ms) with its thread CPU time, the stage's steps and where the game was;
// HB_BENCH_MEMORY=1 the
// frames in which the peak resident memory rose by more than 1 MB. HB_BENCH_WINDOW=518x921 plays
// in a real window of that size instead (its renderer draws and presents every frame; an X server
// for OpenGL, SDL_VIDEODRIVER=dummy for the software renderer): `window_MB` is then the resident
// memory with the window open before the game starts, so peak_MB - window_MB is about the
// game's own share.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/spawn_quietly.h"
#include "engine/core/node.h"
#include "engine/core/stage.h"
#include "engine/harness/harness.h"
#include "engine/harness/node_query.h"
#include "engine/render/game_window.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/resources/frame_cache.h"
#include "engine/services/audio_player.h"
#include "engine/services/device.h"
#include "engine/services/persistent_store.h"
#include "engine/widgets/image_button.h"
#include "game/app/ApplicationOwner.h"
#include "game/app/DesktopLaunch.h"
#include "game/base/Utils.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/platform/AdClient.h"
#include "game/platform/DesktopHostBridge.h"
#include "game/platform/HostBridge.h"
#include "game/platform/NullAdClient.h"
#include "game/state/GameController.h"

// The store's durable commits end in fdatasync: this program's own definition stands in front of
// the C library's (the store's SQLite calls it through the dynamic linker), counting the wall
// time the game's thread spends waiting for the disk, so a long frame can say how much of it
// was that wait.
namespace {
std::atomic<int64_t> syncNanos{0};
}  // namespace
extern "C" int fdatasync(int fd) {
    using Sync = int (*)(int);
    static const Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fdatasync"));
    const auto start = std::chrono::steady_clock::now();
    const int result = real(fd);
    syncNanos += std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::steady_clock::now() - start)
                     .count();
    return result;
}

namespace {

const std::string kPack = HB_DEFAULT_CONTENT_DIR;
using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Peak resident memory of the process in MB, and a reset of that peak (Linux).
double peakResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}
// A field of /proc/self/status in MB ("VmRSS:", "RssAnon:", "RssFile:").
double statusMB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024.0;
    }
    return 0;
}
double residentMB() {
    return statusMB("VmRSS:");
}
void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The shown button of that picture; `still`: only when no action moves it (a choice button
// comes in with one).
engine::ImageButton* shownButton(engine::Node* root, const std::string& image, bool still = false) {
    for (engine::Node* node : engine::descendantsOf(root)) {
        auto* button = dynamic_cast<engine::ImageButton*>(node);
        if (button != nullptr && button->isShown() && (!still || button->actionCount() == 0) &&
            button->normalImage() == image)
            return button;
    }
    return nullptr;
}
engine::Vec2 centre(engine::Node* node) {
    return node->toWorld({node->contentSize().width / 2, node->contentSize().height / 2});
}

// The game running headless with every frame drawn, and the times of its frames.
class DrawnGame {
  public:
    // `beforeLaunch` may set up the stored progress, as a player's earlier session left it.
    explicit DrawnGame(const std::function<void()>& beforeLaunch = nullptr) {
        std::string folder =
            (std::filesystem::temp_directory_path() / "hb_bench_chapter_XXXXXX").string();
        if (mkdtemp(folder.data()) != nullptr) folder_ = folder;
        engine::PersistentStore::instance().open((folder_ / "store.sqlite3").string());
        AdClient::install(std::make_unique<NullAdClient>());
        HostBridge::install(std::make_unique<DesktopHostBridge>(DesktopHostBridge::Metrics{}));
        engine::Device::instance().setHeadless(true);
        engine::HarnessOptions setup;
        const char* windowed = getenv("HB_BENCH_WINDOW");
        int w = 0, h = 0;
        if (windowed && std::sscanf(windowed, "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
            setup.viewPixels = {static_cast<float>(w), static_cast<float>(h)};
        harness_ = std::make_unique<engine::Harness>(setup);
        if (w > 0 && h > 0) {
            // A real window: the stage draws each frame on it and presents it.
            SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
            window_ = std::make_unique<engine::GameWindow>();
            engine::WindowOptions options;
            options.size = setup.viewPixels;
            if (!window_->open(options)) window_.reset();
            if (window_) {
                harness_->stage().frame();  // an empty frame: the window and renderer alone
                windowMB_ = residentMB();
                // As the windowed host does: the sound device opens beside the first frames.
                engine::AudioPlayer::instance().openDeviceAhead();
            }
        }
        if (!window_) {
            canvas_ = engine::OffscreenCanvas::create(750, 1334, {750, 1334});
            // As the headless host does: no sound device.
            engine::AudioPlayer::instance().start(engine::AudioBackendKind::Silent);
        }
        harness_->setAfterFrame([this] { draw(); });
        if (beforeLaunch) beforeLaunch();
        lastFrameEnd_ = Clock::now();
        lastFrameCpu_ = threadCpuMs();
        lastPreemptions_ = preemptions();
        lastMajorFaults_ = majorFaults();
        syncNanos = 0;
        root_ = startDesktopGame(kPack);
    }
    ~DrawnGame() {
        installApplication(nullptr);
        engine::AudioPlayer::instance().shutdown();
        harness_.reset();
        canvas_.reset();
        window_.reset();
        engine::FrameCache::instance().clear();
        engine::PersistentStore::instance().close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    engine::Harness& harness() { return *harness_; }
    engine::Node* screen(const std::string& type) const {
        for (engine::Node* child : root_->children())
            if (child->typeName() == type) return child;
        return nullptr;
    }
    Layer_GamePlay* player() const {
        return dynamic_cast<Layer_GamePlay*>(screen("Layer_GamePlay"));
    }
    bool changeRunning() const {
        for (engine::Node* child : root_->children())
            if (child->zOrder() == 19) return true;
        return false;
    }
    bool settled(const std::string& type) const {
        return screen(type) != nullptr && !changeRunning();
    }
    template <typename Done>
    bool waitFor(Done done, int frames) {
        for (int f = 0; f < frames && !done(); ++f) harness_->advanceFrames(1);
        return done();
    }
    void tapButton(const std::string& screenType, const std::string& image) {
        if (engine::ImageButton* button = shownButton(screen(screenType), image))
            harness_->tap(centre(button));
    }

    // From the caution notice to the title screen, the quick way, closing the controls guide
    // of a first launch with a tap as a player does.
    bool reachTitle() {
        harness_->advanceFrames(2);
        harness_->tap({375, 667});
        harness_->tap({375, 667});
        if (!waitFor([&] { return settled("Layer_Top"); }, 300)) return false;
        closeControlsGuide();
        return true;
    }
    // The first launch's controls guide over the title: a tap anywhere closes it.
    void closeControlsGuide() {
        for (engine::Node* child : screen("Layer_Top")->children())
            if (child->typeName() == "Layer_ControlsGuide") return harness_->tap({375, 667});
    }

    // Frame times: the longest since the last reset, and the frame that made the player.
    void resetFrameRecord() {
        worstFrame_ = 0;
        openingFrame_ = -1;
        entries_.clear();
    }
    double worstFrame() const { return worstFrame_; }
    // Every frame's time since the game started, in order.
    const std::vector<double>& frameTimes() const { return frameTimes_; }
    double openingFrame() const { return openingFrame_; }
    const std::vector<double>& entries() const { return entries_; }
    double uploadedMB() const { return static_cast<double>(canvas()->uploadedBytes()) / (1 << 20); }
    // The resident memory with the window open and one empty frame shown, before the game
    // started; 0 when drawing offscreen.
    double windowMB() const { return windowMB_; }
    engine::RendererCanvas* canvas() const {
        return window_ ? static_cast<engine::RendererCanvas*>(window_->canvas()) : canvas_.get();
    }

  private:
    void draw() {
        const auto drawStart = Clock::now();
        if (window_) {
            window_->pumpEvents();  // the stage has drawn the frame on the window already
        } else {
            canvas_->beginFrame({0, 0, 0, 255});
            if (engine::Node* scene = harness_->scene())
                scene->visit(*canvas_, engine::DrawContext{});
            canvas_->endFrame();
        }
        const double took = millisSince(lastFrameEnd_);
        const Clock::time_point began = lastFrameEnd_;
        lastFrameEnd_ = Clock::now();
        const double cpu = threadCpuMs() - lastFrameCpu_;
        lastFrameCpu_ = threadCpuMs();
        const long preempted = preemptions() - lastPreemptions_;
        lastPreemptions_ = preemptions();
        const double synced = static_cast<double>(syncNanos.exchange(0)) / 1e6;
        const long faults = majorFaults() - lastMajorFaults_;
        lastMajorFaults_ = majorFaults();
        worstFrame_ = std::max(worstFrame_, took);
        frameTimes_.push_back(took);
        if (took > frameReportMs_)
            reportFrame(began, took, cpu, {preempted, faults, synced}, millisSince(drawStart));
        if (getenv("HB_BENCH_MEMORY")) {
            const double peak = peakResidentMB();
            if (peak > lastPeak_ + 1) {
                auto& progress = GameController::getInstance();
                const std::string scene = progress.getCurrentGameScene();
                std::fprintf(stderr,
                             "frame %lld peak %.1f MB (now %.1f: anonymous %.1f, files %.1f; "
                             "uploaded %.1f, kept %.1f) at scene %s step %d\n",
                             static_cast<long long>(harness_->frame()), peak, residentMB(),
                             statusMB("RssAnon:"), statusMB("RssFile:"),
                             uploadedMB(),
                             static_cast<double>(engine::FrameCache::instance().keptSheetBytes()) /
                                 (1 << 20),
                             scene.c_str(), progress.getCurrentGameStepInScene(scene));
                lastPeak_ = peak;
            }
        }
        const bool hasPlayer = player() != nullptr;
        if (hasPlayer && !hadPlayer_) {
            openingFrame_ = took;
            entries_.push_back(took);
        }
        hadPlayer_ = hasPlayer;
    }

    // A long frame on stderr: its wall and thread CPU time, the stage's steps, the preemptions
    // of the game's thread, and where the game was (the screens on stage, the scene and step).
    // `at` is the frame's start on the monotonic clock in seconds, as perf's `-k mono` stamps
    // its samples, so `perf script --time` can pick the frame out.
    struct Waits {
        long preempted = 0;    // times the game's thread was preempted
        long majorFaults = 0;  // page faults that read from the disk
        double syncMs = 0;     // the store's fdatasync calls
    };
    void reportFrame(Clock::time_point began, double took, double cpu, const Waits& waits,
                     double afterStage) {
        const auto& steps = engine::Stage::instance().lastFrameSteps();
        std::string screens;
        for (engine::Node* child : root_->children()) {
            if (child->zOrder() == 0) continue;  // the phone frame, always there
            screens += (screens.empty() ? "" : ",") + child->typeName();
        }
        auto& progress = GameController::getInstance();
        const std::string scene = progress.getCurrentGameScene();
        std::fprintf(stderr,
                     "frame %lld %.1f ms cpu %.1f | input %.1f schedule %.1f drain %.1f draw %.1f "
                     "present %.1f idle %.1f after %.1f | preempted %ld, disk faults %ld, sync %.1f ms | %s "
                     "scene %s step %d | at %.6f\n",
                     static_cast<long long>(harness_->frame()), took, cpu, steps.input,
                     steps.schedule, steps.drain, steps.draw, steps.present, steps.idle, afterStage,
                     waits.preempted, waits.majorFaults, waits.syncMs, screens.c_str(),
                     scene.c_str(),
                     progress.getCurrentGameStepInScene(scene),
                     std::chrono::duration<double>(began.time_since_epoch()).count());
    }
    static long preemptions() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nivcsw;
    }
    static long majorFaults() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_majflt;
    }
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }
    // HB_BENCH_FRAMES: report the frames longer than that many milliseconds ("1": 8 ms).
    static double frameReportThreshold() {
        const char* value = getenv("HB_BENCH_FRAMES");
        if (value == nullptr || *value == 0) return 1e9;
        const double ms = std::atof(value);
        return ms > 1 ? ms : 8;
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::OffscreenCanvas> canvas_;
    std::unique_ptr<engine::Harness> harness_;
    std::unique_ptr<engine::GameWindow> window_;
    engine::Node* root_ = nullptr;
    Clock::time_point lastFrameEnd_;
    double worstFrame_ = 0, openingFrame_ = -1, lastPeak_ = 0, windowMB_ = 0, lastFrameCpu_ = 0;
    double frameReportMs_ = frameReportThreshold();
    long lastPreemptions_ = 0, lastMajorFaults_ = 0;
    bool hadPlayer_ = false;
    std::vector<double> entries_;
    std::vector<double> frameTimes_;
};

// Start-up: the module's start, launch finished over the demo pack, and frames drawn until the
// first one that shows the caution notice in the phone frame. Once per process (the process's
// caches are part of it): run the program several times for a median.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        DrawnGame game;
        int frames = 0;
        do {
            game.harness().advanceFrames(1);
        } while (game.screen("Layer_Caution") == nullptr && ++frames < 60);
        state.SetIterationTime(millisSince(start) / 1000.0);
        state.counters["frames"] = frames + 1;
    }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The host program, run in a fresh folder with a one-frame scenario, timed from spawn to exit.
void BM_ExecToFirstFrame(benchmark::State& state) {
    const bool inWindow = state.range(0) == 1;
    if (inWindow && (getenv("DISPLAY") == nullptr || *getenv("DISPLAY") == 0))
        return state.SkipWithError("no DISPLAY: no window to open");
    std::string folder = (std::filesystem::temp_directory_path() / "hb_bench_exec_XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return state.SkipWithError("no temporary folder");
    const std::string scenario = folder + "/one-frame.txt";
    std::ofstream(scenario) << "wait 0.0167\nquit\n";
    std::vector<std::string> args = {HB_HOST_PROGRAM, "--scenario", scenario, "--data-dir", folder,
                                     "--content", kPack, "--ads", "none"};
    if (inWindow) {
        args.insert(args.end(), {"--size", "518x921"});
    } else {
        args.push_back("--headless");
    }
    int status = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const pid_t child = spawnQuietly(args);
        if (child == 0) {
            state.SkipWithError("the program cannot be started");
            break;
        }
        waitpid(child, &status, 0);
        state.SetIterationTime(millisSince(start) / 1000.0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_ExecToFirstFrame)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_OpeningFrame(benchmark::State& state) {
    const bool reentry = state.range(0) == 1;
    auto& progress = GameController::getInstance();
    DrawnGame game([&progress] { progress.setShowContinueGame(true); });
    if (!game.reachTitle()) return state.SkipWithError("the title screen did not come");
    auto& cache = engine::FrameCache::instance();
    double worst = 0;
    for (auto _ : state) {
        progress.setCurrentGameScene("1");
        progress.setCurrentGameStepInScene(0, "1");
        progress.setShowContinueGame(true);
        if (!reentry) {  // nothing kept aside: every picture of the story decodes anew
            const size_t budget = cache.keptSheetBudget();
            cache.setKeptSheetBudget(0);
            cache.setKeptSheetBudget(budget);
        }
        game.harness().advanceFrames(1);
        game.resetFrameRecord();
        game.tapButton("Layer_Top", "btn_top_continue.png");
        if (!game.waitFor([&] { return game.settled("Layer_GamePlay"); }, 200))
            return state.SkipWithError("the story player did not come");
        state.SetIterationTime(game.openingFrame() / 1000.0);
        worst = std::max(worst, game.worstFrame());
        game.player()->goBackToTopScreen();
        if (!game.waitFor([&] { return game.settled("Layer_Top"); }, 200))
            return state.SkipWithError("the title screen did not come back");
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_OpeningFrame)
    ->ArgName("reentry")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// The caution screen as a player who does not tap sees it: from the first frame through its
// fades and notice to the title screen's arrival, every frame drawn (and shown, in a window).
// `worst_ms` is the longest frame after the first (the start-up frame), `over_16_7ms` how many
// took longer than a 60 Hz frame, `first45_median_ms` the median of frames 2 to 46.
void BM_CautionFrames(benchmark::State& state) {
    for (auto _ : state) {
        DrawnGame game;
        if (!game.waitFor([&] { return game.settled("Layer_Top"); }, 60 * 8))
            return state.SkipWithError("the title screen did not come");
        std::vector<double> times = game.frameTimes();
        if (times.size() < 47) return state.SkipWithError("too few frames");
        times.erase(times.begin());  // the start-up frame
        double worst = 0;
        int over = 0;
        for (double ms : times) {
            worst = std::max(worst, ms);
            over += ms > 1000.0 / 60;
        }
        std::vector<double> first(times.begin(), times.begin() + 45);
        std::nth_element(first.begin(), first.begin() + 22, first.end());
        state.counters["frames"] = static_cast<double>(times.size());
        state.counters["worst_ms"] = worst;
        state.counters["over_16_7ms"] = over;
        state.counters["first45_median_ms"] = first[22];
    }
}
BENCHMARK(BM_CautionFrames)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Playthrough(benchmark::State& state) {
    for (auto _ : state) {
        DrawnGame game;
        if (!game.reachTitle()) return state.SkipWithError("the title screen did not come");
        state.counters["start_MB"] = residentMB();
        resetPeakResident();
        game.resetFrameRecord();
        game.tapButton("Layer_Top", "btn_top_start.png");
        auto& progress = GameController::getInstance();
        bool done = false;
        for (int frame = 0; frame < 60 * 60 * 20 && !done; ++frame) {
            if (game.settled("Layer_EndGameScene")) {
                const std::string next = progress.getNextGameScene();
                if (next.empty() || next == "5") {
                    done = true;
                    break;
                }
                char picture[32];
                std::snprintf(picture, sizeof picture, "btn_main_%02d.png", std::stoi(next));
                game.tapButton("Layer_EndGameScene", picture);
                continue;
            }
            Layer_GamePlay* play = game.player();
            if (play != nullptr && frame % 20 == 0 && !game.changeRunning()) {
                if (engine::Node* choice = play->findChild(Layer_GamePlay::kTagChoice)) {
                    if (engine::ImageButton* first = shownButton(choice, "btn_select.png", true)) {
                        game.harness().tap(centre(first));
                        continue;
                    }
                } else {
                    game.harness().tap({375, 1000});
                    continue;
                }
            }
            game.harness().advanceFrames(1);
        }
        if (!done) return state.SkipWithError("the playthrough did not reach chapter 5");
        state.counters["peak_MB"] = peakResidentMB();
        if (game.windowMB() > 0) state.counters["window_MB"] = game.windowMB();
        state.counters["end_MB"] = residentMB();
        state.counters["end_uploaded_MB"] = game.uploadedMB();
        state.counters["end_kept_MB"] =
            static_cast<double>(engine::FrameCache::instance().keptSheetBytes()) / (1 << 20);
        double entryWorst = 0;
        for (double ms : game.entries()) entryWorst = std::max(entryWorst, ms);
        state.counters["entries"] = static_cast<double>(game.entries().size());
        state.counters["entry_worst_ms"] = entryWorst;
        state.counters["frame_worst_ms"] = game.worstFrame();
    }
}
BENCHMARK(BM_Playthrough)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
