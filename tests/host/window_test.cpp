// The real program in a real window: an X server of its own (Xvfb), with no window manager and
// with openbox, the game driven by xdotool as a player would drive it (clicks, keys, the wheel,
// a resize, F11), the screen photographed after each step. What can be told from outside is
// checked: the phone's place and aspect in the window from the black bars of each picture, the
// light of a button under the pointer, the story's step in the game's store moving on for the
// reading inputs and standing still under the pause menu, going back on Backspace, fullscreen covering the screen and
// coming back, and a clean exit on SIGTERM that remembers the window. The pictures stay in
// <build>/window-test/<manager>/ to be looked at.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/game_window.h"
#include "engine/render/offscreen_canvas.h"

// Last: Xlib defines names such as None and Bool as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr engine::Size kDesign{750, 1334};
constexpr const char* kStepKey = "key_current_game_step_in_scene_0";  // the prologue's step
constexpr const char* kStartedKey = "key_show_continue_game";            // set by はじめから

// --- processes ----------------------------------------------------------------------------------

// The environment of the children: ours without the display and video settings the other
// tests use, with `extra` on top.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("SDL_VIDEODRIVER=", 0) == 0;
        for (const std::string& mine : extra)
            replaced = replaced || entry.substr(0, entry.find('=') + 1) ==
                                       mine.substr(0, mine.find('=') + 1);
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// A child process; stopped (SIGTERM, then SIGKILL) when dropped.
class Child {
  public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(2s); }

    // Starts `argv` with the environment, its output appended to `log`; `keepFd` stays open
    // in the child. False when it cannot be started.
    bool start(std::vector<std::string> argv, std::vector<std::string> env, const fs::path& log,
               int keepFd = -1) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (keepFd >= 0) {
            // A descriptor dup2'ed onto itself loses its close-on-exec flag.
            posix_spawn_file_actions_adddup2(&actions, keepFd, keepFd);
        }
        std::vector<char*> args = pointers(argv);
        std::vector<char*> envp = pointers(env);
        const int failed = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) pid_ = -1;
        return pid_ > 0;
    }

    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        const pid_t got = waitpid(pid_, &status, WNOHANG);
        if (got == 0) return true;
        status_ = status;
        pid_ = -1;
        return false;
    }

    // Waits up to `limit` for the child to end by itself; its wait status, or nullopt.
    std::optional<int> waitFor(Clock::duration limit) {
        const auto end = Clock::now() + limit;
        while (running()) {
            if (Clock::now() > end) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
        return status_;
    }

    // SIGTERM, up to `grace` to end, then SIGKILL; the wait status.
    std::optional<int> stop(Clock::duration grace) {
        if (!running()) return status_;
        kill(pid_, SIGTERM);
        if (auto status = waitFor(grace)) return status;
        kill(pid_, SIGKILL);
        return waitFor(5s);
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a short command to its end (killed after `limit`); its standard output, or nullopt when
// it failed or took too long.
std::optional<std::string> runTool(const std::vector<std::string>& argv,
                                   const std::vector<std::string>& env,
                                   Clock::duration limit = 20s) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> args = argv, envCopy = env;
    std::vector<char*> a = pointers(args), e = pointers(envCopy);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    const auto end = Clock::now() + limit;
    bool timedOut = false;
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// --- pictures of the screen ---------------------------------------------------------------------

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.w << "x" << b.h << " at " << b.x << "," << b.y;
}

struct Shot {
    engine::CapturedImage image;  // RGBA

    const uint8_t* at(int x, int y) const {
        return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    }
    bool isBlack(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] < 12 && p[1] < 12 && p[2] < 12;
    }
    // The smallest box inside `area` holding every pixel that is not black (the bars are).
    Box litBox(const Box& area) const {
        int left = area.x + area.w, right = area.x - 1, top = area.y + area.h, bottom = area.y - 1;
        for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, image.height); ++y)
            for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, image.width); ++x)
                if (!isBlack(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return right < left ? Box{} : Box{left, top, right - left + 1, bottom - top + 1};
    }
    // The mean of the colour channels over a box.
    double meanLight(const Box& b) const {
        double sum = 0;
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) sum += at(x, y)[0] + at(x, y)[1] + at(x, y)[2];
        return sum / (3.0 * b.w * b.h);
    }
    // The mean absolute difference per channel from another picture over a box.
    double differenceFrom(const Shot& other, const Box& b) const {
        double sum = 0;
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x)
                for (int c = 0; c < 3; ++c) sum += std::abs(at(x, y)[c] - other.at(x, y)[c]);
        return sum / (3.0 * b.w * b.h);
    }
};

// The root window's pixels.
std::optional<Shot> photograph(Display* display) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) return std::nullopt;
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes,
                              ZPixmap);
    if (image == nullptr) return std::nullopt;
    Shot shot;
    shot.image.width = attributes.width;
    shot.image.height = attributes.height;
    shot.image.rgba.resize(static_cast<size_t>(attributes.width) * attributes.height * 4);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* p = &shot.image.rgba[(static_cast<size_t>(y) * attributes.width + x) * 4];
            p[0] = static_cast<uint8_t>((pixel & image->red_mask) >> 16);
            p[1] = static_cast<uint8_t>((pixel & image->green_mask) >> 8);
            p[2] = static_cast<uint8_t>(pixel & image->blue_mask);
            p[3] = 255;
        }
    XDestroyImage(image);
    return shot;
}

// --- the X server, the window manager and the game ---------------------------------------------

enum class Manager { Bare, Openbox };

std::string managerName(Manager m) {
    return m == Manager::Bare ? "no_manager" : "openbox";
}

void PrintTo(Manager m, std::ostream* out) {
    *out << managerName(m);
}

// Design points of the title screen of a first run and of the story.
constexpr engine::Vec2 kStartButton{563, 400};        // はじめから's middle
constexpr engine::Vec2 kBelowStartCaption{563, 350};  // on its picture, under the caption
constexpr engine::Vec2 kStoryBackground{375, 1000};
constexpr engine::Vec2 kPauseMenuPlate{375, 772};     // blank plate between its title and buttons

bool isGold(const uint8_t* p) {
    return p[0] > 120 && p[0] > p[2] + 50 && p[1] > p[2] + 20;
}
bool isCream(const uint8_t* p) {
    return p[0] > 225 && p[1] > 215 && p[2] > 195;
}

class RealWindow : public ::testing::TestWithParam<Manager> {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/hb-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        // The window memory test keeps its pictures apart: the two may run at once.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const bool memory = test.find("ComesBack") != std::string::npos;
        shots_ = fs::path(HB_BUILD_DIR) / "window-test" /
                 (managerName(GetParam()) + (memory ? "-memory" : ""));
        fs::remove_all(shots_);
        fs::create_directories(shots_);
        fs::create_directories(home_ / "config");
        fs::create_directories(home_ / "pictures");
        fs::create_directories(home_ / "data");
        startServer();
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam() == Manager::Openbox) startManager();
    }

    void TearDown() override {
        game_.stop(10s);
        manager_.stop(5s);
        if (display_ != nullptr) XCloseDisplay(display_);
        server_.stop(5s);
        if (HasFailure()) {
            std::ifstream log(home_ / "game.log");
            std::cerr << "--- the game's output\n" << log.rdbuf() << "\n";
        }
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    // Xvfb on a display number it picks itself and writes to a pipe; skipped when it cannot
    // start at all.
    void startServer() {
        int ready[2];
        ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
        const std::string size = std::to_string(kScreenWidth) + "x" +
                                 std::to_string(kScreenHeight) + "x24";
        const bool started =
            server_.start({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", size,
                           "-nolisten", "tcp", "-noreset"},
                          childEnvironment({}), home_ / "xvfb.log", ready[1]);
        close(ready[1]);
        std::string number;
        const auto end = Clock::now() + 20s;
        while (started && Clock::now() < end && number.find('\n') == std::string::npos) {
            pollfd p{ready[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) {
                if (!server_.running()) break;
                continue;
            }
            char c[16];
            const ssize_t n = read(ready[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, static_cast<size_t>(n));
        }
        close(ready[0]);
        if (number.find('\n') == std::string::npos) {
            std::ifstream log(home_ / "xvfb.log");
            std::stringstream said;
            said << log.rdbuf();
            GTEST_SKIP() << "Xvfb cannot start here, so there is no window to test: "
                         << (started ? said.str() : "Xvfb is not installed (scripts/deps)");
        }
        displayName_ = ":" + number.substr(0, number.find('\n'));
        display_ = XOpenDisplay(displayName_.c_str());
        ASSERT_NE(display_, nullptr) << "Xvfb started but " << displayName_ << " cannot be opened";
    }

    // The display's window manager check window, set by a running manager.
    bool managerRuns() {
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        const bool set = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1,
                                            False, XA_WINDOW, &type, &format, &count, &left,
                                            &data) == Success &&
                         count == 1;
        if (data != nullptr) XFree(data);
        return set;
    }

    void startManager() {
        ASSERT_TRUE(manager_.start({"openbox", "--sm-disable"}, environment(), home_ / "openbox.log"))
            << "openbox is not installed (scripts/deps)";
        ASSERT_TRUE(waitUntil([&] { return managerRuns(); }, 20s)) << "openbox did not start";
    }

    // The children's environment. In the sanitizer build an address error still stops the
    // game (and fails the test through its exit status), but leaks are not looked for: the X
    // libraries SDL loads and unloads again, D-Bus and the GL driver's compiled code keep
    // allocations at exit that LeakSanitizer can no longer name. The game's own leaks are
    // looked for by every headless test.
    std::vector<std::string> environment() const {
        return childEnvironment({"DISPLAY=" + displayName_, "HOME=" + home_.string(),
                                 "XDG_CONFIG_HOME=" + (home_ / "config").string(),
                                 "XDG_PICTURES_DIR=" + (home_ / "pictures").string(),
                                 "SDL_AUDIODRIVER=dummy",
                                 "ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=0"});
    }

    // Starts the game on a fresh store without ads (an advertisement would cover the view at
    // its own moments) and finds its window.
    void startGame() {
        ASSERT_TRUE(game_.start({HB_PROGRAM, "--ads", "none", "--data-dir", (home_ / "data").string()},
                                environment(), home_ / "game.log"));
        const auto found = xdotool({"search", "--sync", "--onlyvisible", "--name", "^Hollowbright$"},
                                   60s);
        ASSERT_TRUE(found && !found->empty()) << "the game's window did not appear";
        window_ = static_cast<Window>(std::stoul(*found));
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", std::to_string(window_)}))
            << "the window takes no focus";
    }

    std::optional<std::string> xdotool(std::vector<std::string> args, Clock::duration limit = 20s) {
        args.insert(args.begin(), "xdotool");
        return runTool(args, environment(), limit);
    }
    void sendKey(const std::string& key) {
        ASSERT_TRUE(xdotool({"key", "--clearmodifiers", key})) << key;
    }
    // Moves the pointer onto a design point of the phone.
    void pointAt(engine::Vec2 design) {
        const auto [x, y] = screenPoint(design);
        ASSERT_TRUE(xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)}));
    }
    void click(int button) { ASSERT_TRUE(xdotool({"click", std::to_string(button)})); }

    // The window's client area on the screen.
    Box windowBox() {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, window_, &attributes)) return {};
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return {x, y, attributes.width, attributes.height};
    }
    // Where the phone must be drawn in the window as it is now: the design's aspect, centred.
    Box expectedView() {
        const Box w = windowBox();
        const SDL_Rect v = engine::GameWindow::viewRectFor(kDesign, w.w, w.h, true);
        return {w.x + v.x, w.y + v.y, v.w, v.h};
    }

    // Photographs the screen, writes the picture as NN-name.png and returns it.
    Shot shoot(const std::string& name) {
        std::optional<Shot> shot = photograph(display_);
        EXPECT_TRUE(shot.has_value()) << "no picture of the screen";
        if (!shot) return {};
        const std::string count = std::to_string(++shotCount_);
        const std::string number = std::string(count.size() < 2 ? 1 : 0, '0') + count + "-";
        engine::writePng(shot->image, (shots_ / (number + name + ".png")).string());
        return *shot;
    }

    // Waits for the phone to fill exactly the box it must have in the window (the bars around
    // it black), then photographs it.
    ::testing::AssertionResult phoneFillsItsPlace(const std::string& name) {
        Box lit, want, window;
        const bool settled = waitUntil(
            [&] {
                std::optional<Shot> shot = photograph(display_);
                window = windowBox();
                want = expectedView();
                lit = shot ? shot->litBox(window) : Box{};
                return std::abs(lit.x - want.x) <= 2 && std::abs(lit.y - want.y) <= 2 &&
                       std::abs(lit.w - want.w) <= 3 && std::abs(lit.h - want.h) <= 3;
            },
            15s);
        shoot(name);
        if (settled) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the phone shows " << lit << " in the window " << window << ", not " << want;
    }

    // An integer of the game's store (read beside the running game), or nullopt.
    std::optional<int> storedValue(const char* key) {
        sqlite3* db = nullptr;
        const std::string file = (home_ / "data" / "store.sqlite3").string();
        std::optional<int> value;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            sqlite3_stmt* query = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?", -1, &query,
                                   nullptr) == SQLITE_OK) {
                sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
                if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
            }
            sqlite3_finalize(query);
        }
        sqlite3_close(db);
        return value;
    }
    // The story's step (0 until the first is stored).
    int storedStep() { return storedValue(kStepKey).value_or(0); }

    // Gives the input until the stored step grows (the first may only finish a running text).
    ::testing::AssertionResult readsOn(const std::string& name, const std::function<void()>& input) {
        const int before = storedStep();
        for (int attempt = 0; attempt < 4; ++attempt) {
            input();
            if (waitUntil([&] { return storedStep() > before; }, 3s)) {
                std::this_thread::sleep_for(1500ms);  // the new text appears
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << name << " left the story at step " << before;
    }

    static bool waitUntil(const std::function<bool()>& done, Clock::duration limit) {
        const auto end = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > end) return false;
            std::this_thread::sleep_for(100ms);
        }
        return true;
    }

    // The screen pixel showing a design point of the phone.
    std::pair<int, int> screenPoint(engine::Vec2 design) {
        const Box view = expectedView();
        return {view.x + static_cast<int>(design.x * view.w / kDesign.width),
                view.y + static_cast<int>((kDesign.height - design.y) * view.h / kDesign.height)};
    }
    // Whether a design point shows a colour, waiting up to `limit` for it.
    bool shows(engine::Vec2 design, bool (*colour)(const uint8_t*), Clock::duration limit) {
        return waitUntil(
            [&] {
                const auto [x, y] = screenPoint(design);
                std::optional<Shot> shot = photograph(display_);
                return shot && x >= 0 && y >= 0 && x < shot->image.width &&
                       y < shot->image.height && colour(shot->at(x, y));
            },
            limit);
    }
    // The light of a small square on はじめから's picture, under the caption.
    double startButtonLight(const Shot& shot) {
        const auto [x, y] = screenPoint(kBelowStartCaption);
        return shot.meanLight({x - 4, y - 4, 8, 8});
    }
    // With the pointer on はじめから the button is lit; away from it, not (each waited for: a
    // loaded machine may draw few frames a second).
    ::testing::AssertionResult startButtonLightsUnderThePointer(const std::string& where) {
        pointAt(kStoryBackground);
        std::this_thread::sleep_for(600ms);
        const double unlit = startButtonLight(shoot(where + "-title"));
        double lit = unlit, after = unlit;
        pointAt(kStartButton);
        const bool lights = waitUntil(
            [&] {
                std::optional<Shot> shot = photograph(display_);
                return shot && (lit = startButtonLight(*shot)) > unlit + 12;
            },
            10s);
        std::this_thread::sleep_for(300ms);  // fully lit
        shoot(where + "-start-hovered");
        pointAt(kStoryBackground);
        const bool goesDark = waitUntil(
            [&] {
                std::optional<Shot> shot = photograph(display_);
                return shot && std::abs((after = startButtonLight(*shot)) - unlit) < 4;
            },
            10s);
        shoot(where + "-pointer-away");
        if (lights && goesDark) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << where << ": the light under the caption is "
                                             << unlit << " unlit, " << lit << " hovered and "
                                             << after << " once the pointer left";
    }
    // Waits for the view's picture to differ from `before` more (or less) than a mean of 8 a
    // channel.
    bool viewChanges(const Shot& before, bool more) {
        return waitUntil(
            [&] {
                std::optional<Shot> shot = photograph(display_);
                return shot && (shot->differenceFrom(before, expectedView()) > 8) == more;
            },
            10s);
    }

    fs::path home_, shots_;
    Child server_, manager_, game_;
    std::string displayName_;
    Display* display_ = nullptr;
    Window window_ = 0;
    int shotCount_ = 0;
};



TEST_P(RealWindow, APlayerReadsTheStoryWithKeysClicksAndTheWheelInAWindowOfAnyShape) {
    startGame();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(phoneFillsItsPlace("first-window"));

    // The title comes after the caution notice, on this first launch under the controls guide,
    // which a key closes (Esc does nothing on the caution notice, nor on the title).
    pointAt(kStoryBackground);
    bool titleShown = false;
    for (int attempt = 0; attempt < 20 && !titleShown; ++attempt) {
        titleShown = shows(kBelowStartCaption, isGold, 2s);
        if (!titleShown) sendKey("Escape");
    }
    ASSERT_TRUE(titleShown) << "the title's start button never showed";
    std::this_thread::sleep_for(1500ms);  // the buttons' entrance pulse ends
    EXPECT_TRUE(startButtonLightsUnderThePointer("window"));

    // A wide window and a tall one: the phone keeps its aspect with bars beside or above it,
    // and the pointer still finds the button.
    ASSERT_TRUE(xdotool({"windowmove", "--sync", std::to_string(window_), "20", "20"}));
    for (const auto& [w, h] : {std::pair{1000, 600}, std::pair{420, 800}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        ASSERT_TRUE(xdotool({"windowsize", "--sync", std::to_string(window_), std::to_string(w),
                             std::to_string(h)}));
        ASSERT_TRUE(waitUntil([&] { return windowBox().w == w && windowBox().h == h; }, 10s))
            << "the window was not resized to " << size << " but is " << windowBox();
        EXPECT_TRUE(phoneFillsItsPlace("resized-" + size));
        EXPECT_TRUE(startButtonLightsUnderThePointer(size));
    }
    const Box windowed = windowBox();

    // F11: the whole screen, the phone at the screen's scale; F11 again: the window as it was.
    sendKey("F11");
    EXPECT_TRUE(waitUntil(
        [&] { return windowBox().w == kScreenWidth && windowBox().h == kScreenHeight; }, 10s))
        << "F11 left the window at " << windowBox();
    EXPECT_TRUE(phoneFillsItsPlace("fullscreen"));
    EXPECT_TRUE(startButtonLightsUnderThePointer("fullscreen"));
    sendKey("F11");
    EXPECT_TRUE(waitUntil(
        [&] { return windowBox().w == windowed.w && windowBox().h == windowed.h; }, 10s))
        << "after F11 again the window is " << windowBox() << ", not " << windowed;
    EXPECT_TRUE(phoneFillsItsPlace("fullscreen-left"));

    // A click on はじめから starts the story.
    pointAt(kStartButton);
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        click(1);
        started = waitUntil([&] { return storedValue(kStartedKey) == 1; }, 3s);
    }
    ASSERT_TRUE(started) << "the click on はじめから did not start the story";
    std::this_thread::sleep_for(4s);  // the title card
    shoot("story");

    pointAt(kStoryBackground);
    const struct {
        const char* name;
        std::function<void()> input;
    } readers[] = {
        {"space", [&] { sendKey("space"); }},
        {"a left click", [&] { click(1); }},
        {"the wheel turned towards the player", [&] { click(5); }},
        {"PageDown", [&] { sendKey("Next"); }},
        {"Enter", [&] { sendKey("Return"); }},
    };
    for (const auto& reader : readers) EXPECT_TRUE(readsOn(reader.name, reader.input));
    shoot("story-read-on");

    // Esc opens the pause menu (on a step that shows its button: else it reads on and tries
    // again); under it reading inputs do nothing (two, as the first could only finish a text);
    // Esc closes it.
    bool paused = false;
    for (int attempt = 0; attempt < 3 && !paused; ++attempt) {
        sendKey("Escape");
        paused = shows(kPauseMenuPlate, isCream, 3s);
        if (!paused) readsOn("space before the pause menu", [&] { sendKey("space"); });
    }
    shoot("pause-menu");
    ASSERT_TRUE(paused) << "Esc opened no pause menu";
    const int step = storedStep();
    sendKey("space");
    std::this_thread::sleep_for(1000ms);
    click(5);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(storedStep(), step) << "the story read on under the pause menu";
    sendKey("Escape");
    EXPECT_TRUE(shows(kPauseMenuPlate, [](const uint8_t* p) { return !isCream(p); }, 5s))
        << "Esc left the menu open";
    shoot("pause-menu-closed");

    // The right button opens the menu as Esc does.
    click(3);
    EXPECT_TRUE(shows(kPauseMenuPlate, isCream, 5s)) << "the right button opened no menu";
    shoot("pause-menu-by-right-click");
    sendKey("Escape");
    EXPECT_TRUE(shows(kPauseMenuPlate, [](const uint8_t* p) { return !isCream(p); }, 5s));

    // The wheel turned away opens the backlog over the story; Esc closes it.
    std::this_thread::sleep_for(1000ms);
    const Shot before = shoot("before-backlog");
    click(4);
    EXPECT_TRUE(viewChanges(before, true)) << "no backlog to be seen";
    std::this_thread::sleep_for(1000ms);
    shoot("backlog");
    sendKey("Escape");
    EXPECT_TRUE(viewChanges(before, false)) << "the backlog did not close";
    shoot("backlog-closed");
    EXPECT_EQ(storedStep(), step) << "the story moved on under the menu or the backlog";
    EXPECT_TRUE(readsOn("space once the backlog closed", [&] { sendKey("space"); }));

    // Backspace steps back to the last earlier step that waited for the player, and the story
    // reads on from there.
    const int readTo = storedStep();
    sendKey("BackSpace");
    EXPECT_TRUE(waitUntil([&] { return storedStep() < readTo; }, 5s))
        << "Backspace left the story at step " << readTo;
    std::this_thread::sleep_for(1500ms);
    shoot("stepped-back");
    EXPECT_TRUE(readsOn("space after a step back", [&] { sendKey("space"); }));

    // SIGTERM closes the game as closing the window does: a clean exit that keeps the window.
    const std::optional<int> status = game_.stop(30s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    std::ifstream kept(home_ / "config" / "hollowbright" / "window.conf");
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_NE(text.str().find("width " + std::to_string(windowed.w) + "\n"), std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("height " + std::to_string(windowed.h) + "\n"), std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("fullscreen 0"), std::string::npos) << text.str();
}

// The frame the window manager put around the game's window (_NET_FRAME_EXTENTS: left, right,
// top, bottom), zero without one.
std::array<long, 4> frameExtents(Display* display, Window window) {
    std::array<long, 4> extents{0, 0, 0, 0};
    const Atom name = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                           &left, &data) == Success &&
        count == 4 && format == 32) {
        const auto* values = reinterpret_cast<const long*>(data);
        for (int i = 0; i < 4; ++i) extents[static_cast<size_t>(i)] = values[i];
    }
    if (data != nullptr) XFree(data);
    return extents;
}

bool sameBox(const Box& a, const Box& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST_P(RealWindow, TheWindowComesBackExactlyWhereItWasLeftAndOnItsScreen) {
    startGame();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(xdotool({"windowmove", "--sync", std::to_string(window_), "200", "40"}));
    std::this_thread::sleep_for(500ms);
    const Box left = windowBox();
    // Closed and opened again twice: not a point of drift.
    for (int reopen = 1; reopen <= 2; ++reopen) {
        SCOPED_TRACE("reopen " + std::to_string(reopen));
        const std::optional<int> status = game_.stop(30s);
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        startGame();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(waitUntil([&] { return sameBox(windowBox(), left); }, 10s))
            << "the window came back at " << windowBox() << ", not " << left;
        std::this_thread::sleep_for(2s);  // and stays there
        EXPECT_TRUE(sameBox(windowBox(), left)) << windowBox() << ", not " << left;
    }
    shoot("came-back");

    // A place that would put the window's bottom and right below and beside the screen: the
    // window and its frame are pulled onto it.
    const std::optional<int> status = game_.stop(30s);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    {
        std::ofstream conf(home_ / "config" / "hollowbright" / "window.conf", std::ios::trunc);
        conf << "x 1000\ny 700\nwidth 420\nheight 746\nfullscreen 0\n";
    }
    startGame();
    if (HasFatalFailure()) return;
    const auto onScreen = [&] {
        const Box w = windowBox();
        const auto [frameLeft, frameRight, frameTop, frameBottom] = frameExtents(display_, window_);
        return w.x - frameLeft >= 0 && w.y - frameTop >= 0 &&
               w.x + w.w + frameRight <= kScreenWidth && w.y + w.h + frameBottom <= kScreenHeight;
    };
    EXPECT_TRUE(waitUntil(onScreen, 10s)) << "the window stays off the screen at " << windowBox();
    EXPECT_TRUE(phoneFillsItsPlace("pulled-onto-the-screen"));
}

INSTANTIATE_TEST_SUITE_P(Managers, RealWindow, ::testing::Values(Manager::Bare, Manager::Openbox),
                         [](const auto& info) { return managerName(info.param); });

}  // namespace
