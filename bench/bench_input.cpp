// How soon a player sees the game answer a click and a key: the real program in a 518x921
// window on an X server (DISPLAY, e.g. Xvfb, with or without a window manager; skipped without
// one), watched from outside as a player's eye would. On a finished line of a long talk scene,
// each iteration waits until the window has stood still for 0.6 s, sends the input through the
// X server's test extension and times until the first pixel of the window changes (read back
// through a shared-memory image again and again; `read_ms`, the time one reading takes, is the
// resolution). Pixels that move by themselves on a finished line (the bouncing "next" mark) are
// found first, once the first line has appeared, and left out.
//
//  - input:0  a left click on the story, pressed and released at once;
//  - input:1  Space, pressed and released at once;
//  - input:2  `xdotool click 1`, the window watched from the moment it is started;
//  - input:3  `xdotool click 1`, the window watched only once it returns: xdotool waits 100 ms
//             after its click before it exits, so this one shows what a measurement that waits
//             for the clicking tool reads;
//  - reduced:1 with the store's 動きを減らす on (no touch particle), reduced:0 with it off.
//
// The time is the mean; `median_ms`, `p90_ms` and `max_ms` are over the iterations.
//
//   Xvfb :75 -screen 0 1280x1024x24 &   (and `DISPLAY=:75 openbox &` for a window manager)
//   DISPLAY=:75 build/release/bench/bench_input
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

// Before X11's headers, whose macros (None, Bool ...) would change these.
#include "bench/spawn_quietly.h"
#include "engine/services/persistent_store.h"
#include "game/state/AccessOptions.h"

#if defined(HB_HAVE_XTEST) && defined(HB_HOST_PROGRAM)

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kPack = HB_DEFAULT_CONTENT_DIR;
constexpr int kLines = 400;  // more talk lines than any run reads on
constexpr double kStillSeconds = 0.6;
constexpr double kAnswerTimeout = 3.0;

double secondsSince(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// A throw-away pack: the demo pack's pictures, fonts and sounds (hard links), its tables, and a
// chapter 1 of many finished-line talk steps on one background; a fresh store beside it.
class ScratchPack {
  public:
    explicit ScratchPack(bool reducedMotion) {
        std::string dir = (fs::temp_directory_path() / "hb_bench_input_XXXXXX").string();
        if (mkdtemp(dir.data()) == nullptr) return;
        root_ = dir;
        std::error_code ec;
        fs::create_directories(root_ / "pack", ec);
        fs::create_directories(root_ / "data", ec);
        for (const char* part : {"res", "fonts", "sounds"}) {
            fs::copy(fs::path(kPack) / part, root_ / "pack" / part,
                     fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
            if (ec) return;
        }
        fs::copy(fs::path(kPack) / "data", root_ / "pack" / "data", fs::copy_options::recursive,
                 ec);
        if (ec) return;
        std::ofstream scene(root_ / "pack" / "data" / "1章.csv",
                            std::ios::binary | std::ios::trunc);
        scene << "step,name,text,action,condition,note,silhouette1,silhouette2,bgm,se,note2,image,"
                 "note3,choice1,choice2,file1,file2,dictionary\n";
        for (int step = 1; step <= kLines; ++step) {
            scene << step << ",ゆり,"
                  << (step % 2 ? "ヒカル、おはよう。……顔色悪いよ？"
                               : "なつみが昨日から帰ってないらしいんだ。")
                  << ",8,1,,1,,,,,bg_classroom_day,,,,,,\n";
        }
        scene.close();
        engine::PersistentStore& store = engine::PersistentStore::instance();
        if (!store.open((root_ / "data" / "store.sqlite3").string())) return;
        store.setBool(access_options::kReducedMotionKey, reducedMotion);
        store.close();
        ready_ = true;
    }
    ~ScratchPack() {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    bool ready() const { return ready_; }
    std::string pack() const { return (root_ / "pack").string(); }
    std::string data() const { return (root_ / "data").string(); }

  private:
    fs::path root_;
    bool ready_ = false;
};

// The host program at chapter 1, step 1, in a 518x921 window; stopped with the object.
class RunningGame {
  public:
    explicit RunningGame(const ScratchPack& pack)
        : pid_(spawnQuietly({HB_HOST_PROGRAM, "--scene", "1", "--step", "1", "--size", "518x921",
                             "--content", pack.pack(), "--data-dir", pack.data(), "--ads", "none"},
                            true)) {}
    ~RunningGame() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = 0;
};

// The window of a process: the one whose _NET_WM_PID is the process's id, searched from the
// root down.
Window windowOf(Display* display, Window under, pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, under, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &value) == Success &&
            value != nullptr) {
            const bool match = count == 1 && format == 32 &&
                               static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid;
            XFree(value);
            if (match) return under;
        }
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &n) != 0) {
        for (unsigned int i = 0; i < n && found == 0; ++i)
            found = windowOf(display, children[i], pid);
        if (children != nullptr) XFree(children);
    }
    return found;
}

// The window's pixels, read through shared memory; pixels marked as moving by themselves are
// ignored when two pictures are compared.
class WindowWatch {
  public:
    WindowWatch(Display* display, Window window) : display_(display), window_(window) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) == 0) return;
        image_ = XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr,
                                 &shm_, attributes.width, attributes.height);
        if (image_ == nullptr) return;
        bytes_ = static_cast<size_t>(image_->bytes_per_line) * image_->height;
        shm_.shmid = shmget(IPC_PRIVATE, bytes_, IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        attached_ = XShmAttach(display, &shm_) != 0;
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        ignored_.assign(bytes_, 0);
    }
    ~WindowWatch() {
        if (attached_) XShmDetach(display_, &shm_);
        if (image_ != nullptr) {
            shmdt(shm_.shmaddr);
            image_->data = nullptr;
            XDestroyImage(image_);
        }
    }
    bool ok() const { return attached_; }

    // The picture now, moving pixels blanked (valid until the next grab).
    const std::vector<unsigned char>& grab() {
        XShmGetImage(display_, window_, image_, 0, 0, AllPlanes);
        picture_.resize(bytes_);
        const auto* shown = reinterpret_cast<const unsigned char*>(image_->data);
        for (size_t i = 0; i < bytes_; ++i)
            picture_[i] = shown[i] & static_cast<unsigned char>(~ignored_[i]);
        ++grabs_;
        return picture_;
    }
    uint64_t grabs() const { return grabs_; }
    // Marks every pixel that changes during `seconds` as moving by itself.
    void learnMovingPixels(double seconds) {
        const std::vector<unsigned char> first = grab();
        const auto start = Clock::now();
        while (secondsSince(start) < seconds) {
            const std::vector<unsigned char>& now = grab();
            for (size_t i = 0; i < bytes_; i += 4) {
                if (std::memcmp(&first[i], &now[i], 4) != 0) std::memset(&ignored_[i], 0xff, 4);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Waits until the picture has stayed the same for kStillSeconds (false after `limit`).
    bool waitStill(double limit) {
        std::vector<unsigned char> last = grab();
        const auto start = Clock::now();
        auto still = Clock::now();
        while (secondsSince(still) < kStillSeconds) {
            if (secondsSince(start) > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (grab() != last) {
                last = picture_;
                still = Clock::now();
            }
        }
        return true;
    }

  private:
    Display* display_;
    Window window_;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr;
    size_t bytes_ = 0;
    bool attached_ = false;
    std::vector<unsigned char> ignored_;  // 0xff over pixels left out
    std::vector<unsigned char> picture_;
    uint64_t grabs_ = 0;
};

// Runs a command and, when `wait` is set, waits for it to exit; its process id (0 when it could
// not be started).
pid_t runCommand(std::vector<std::string> args, bool wait) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
    if (wait) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    return child;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
    return values[at];
}

// Windows come and go while the tree is searched (an earlier run's game closing): an X error
// about one that is gone is no reason to end the benchmark, as Xlib's own handler would.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

void BM_InputToPicture(benchmark::State& state) {
    const int input = static_cast<int>(state.range(0));
    const bool reduced = state.range(1) == 1;
    XSetErrorHandler(ignoreXError);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return state.SkipWithError("no X server (DISPLAY): no window to open");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor) ||
        !XShmQueryExtension(display)) {
        XCloseDisplay(display);
        return state.SkipWithError("the X server lacks XTEST or MIT-SHM");
    }
    std::optional<std::string> failure;
    {
        ScratchPack pack(reduced);
        if (!pack.ready()) failure = "the scratch pack could not be made";
        std::optional<RunningGame> game;
        Window window = 0;
        if (!failure) {
            game.emplace(pack);
            const auto start = Clock::now();
            while (game->pid() > 0 && window == 0 && secondsSince(start) < 20) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                window = windowOf(display, DefaultRootWindow(display), game->pid());
            }
            if (window == 0) failure = "the game's window did not come";
        }
        std::optional<WindowWatch> watch;
        if (!failure) {
            XMapRaised(display, window);
            watch.emplace(display, window);
            if (!watch->ok()) failure = "the window cannot be read through shared memory";
        }
        if (!failure) {
            // The first line has finished appearing by then; what still moves is left out.
            std::this_thread::sleep_for(std::chrono::seconds(4));
            // The pointer rests on the story, above the text box, and the window has the keys.
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 259, 300, &x, &y,
                                  &child);
            XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            XSync(display, False);
            watch->learnMovingPixels(1.5);
            if (!watch->waitStill(20)) failure = "the first line never stood still";
        }
        const KeyCode space = XKeysymToKeycode(display, XK_space);
        std::vector<double> times;
        uint64_t readings = 0;
        for (auto _ : state) {
            if (failure) break;
            if (!watch->waitStill(10)) {
                failure = "the window never stood still";
                break;
            }
            const std::vector<unsigned char> before = watch->grab();
            pid_t clicker = 0;
            const auto start = Clock::now();
            if (input == 0) {
                XTestFakeButtonEvent(display, 1, True, CurrentTime);
                XTestFakeButtonEvent(display, 1, False, CurrentTime);
                XFlush(display);
            } else if (input == 1) {
                XTestFakeKeyEvent(display, space, True, CurrentTime);
                XTestFakeKeyEvent(display, space, False, CurrentTime);
                XFlush(display);
            } else if ((clicker = runCommand({"xdotool", "click", "1"}, input == 3)) == 0) {
                failure = "xdotool cannot be run";
                break;
            }
            const uint64_t grabsBefore = watch->grabs();
            while (watch->grab() == before) {
                if (secondsSince(start) > kAnswerTimeout) {
                    failure = "the window did not change";
                    break;
                }
            }
            if (failure) break;
            const double seconds = secondsSince(start);
            readings += watch->grabs() - grabsBefore;
            state.SetIterationTime(seconds);
            times.push_back(seconds * 1000);
            if (input == 2) waitpid(clicker, nullptr, 0);  // out of the timed part
        }
        state.counters["median_ms"] = percentile(times, 0.5);
        state.counters["p90_ms"] = percentile(times, 0.9);
        state.counters["max_ms"] = percentile(times, 1.0);
        double timed = 0;
        for (double t : times) timed += t;
        state.counters["read_ms"] =
            readings > 0 ? timed / readings : 0;  // one reading of the window
    }
    XCloseDisplay(display);
    if (failure) state.SkipWithError(failure->c_str());
}
BENCHMARK(BM_InputToPicture)
    ->ArgNames({"input", "reduced"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

#else

namespace {
void BM_InputToPicture(benchmark::State& state) {
    for (auto _ : state) {
    }
    state.SkipWithError("built without the X11 test and shared-memory extensions (libxtst-dev)");
}
BENCHMARK(BM_InputToPicture);
}  // namespace

#endif
