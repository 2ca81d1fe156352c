// Screenshots of the window to the pictures folder, and the toast naming them.
#include "host/window_shot.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine/core/stage.h"
#include "engine/render/color_layer.h"
#include "engine/render/game_window.h"
#include "engine/render/label.h"

namespace {

constexpr const char* kToastFont = "fonts/NotoSerifJP-Black.otf";
constexpr float kToastFontSize = 26;
constexpr int kZToast = 100000;  // above every screen
// Taken off the view's width once, for both sides together. In a view 750 wide the text may take
// 670, and the box, 40 wider than its text, 710.
constexpr float kToastMargin = 80;  // the toast's sides and the view's edges

// XDG_PICTURES_DIR from the user's folder list, with $HOME put in; empty when not there.
std::string picturesFromUserDirs(const std::string& home) {
    std::ifstream in(home + "/.config/user-dirs.dirs");
    std::string line;
    const std::string prefix = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        // The prefix test stands first, so back() is not called on an empty line. An indented or
        // commented line does not match.
        if (line.rfind(prefix, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // With the home folder /home/me, "$HOME/Pictures" becomes /home/me/Pictures.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // A value that is not an absolute path is passed over and the search goes on; the first
        // usable line wins.
        if (!value.empty() && value[0] == '/') return value;
    }
    return {};
}

std::string localTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// A name in `folder` not taken yet: hollowbright-<time>.png, then -2, -3 ... within a second.
std::filesystem::path freeShotPath(const std::filesystem::path& folder) {
    const std::string stem = "hollowbright-" + localTimeStamp();
    std::filesystem::path path = folder / (stem + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder / (stem + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace

std::string picturesFolder() {
    const char* set = std::getenv("XDG_PICTURES_DIR");
    // The environment wins over the user's folder list, and ~/Pictures is the last resort. A
    // relative path in the variable is ignored.
    if (set != nullptr && *set == '/') return set;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return {};
    const std::string listed = picturesFromUserDirs(home);
    return listed.empty() ? std::string(home) + "/Pictures" : listed;
}

void takeWindowShot(engine::GameWindow& window) {
    // The callback captures nothing, so it does not matter that it runs after this function has
    // returned.
    window.captureNextFrame([](const engine::CapturedImage& image) {
        const std::string folder = picturesFolder();
        std::error_code error;
        if (!folder.empty()) std::filesystem::create_directories(folder, error);
        const std::filesystem::path path = freeShotPath(folder);
        // The order matters: with no folder or a failed one, writePng is not called.
        if (folder.empty() || error || !engine::writePng(image, path.string())) {
            std::cerr << "screenshot: cannot write to " << (folder.empty() ? "(no folder)" : folder)
                      << "\n";
            showToast("スクリーンショットを保存できませんでした");
            return;
        }
        std::cerr << "screenshot: " << path.string() << "\n";
        const char* home = std::getenv("HOME");
        showToast(shotToastText(path.string(), home == nullptr ? "" : home));
    });
}

std::string shotToastText(const std::string& path, const std::string& home) {
    const std::filesystem::path file(path);
    std::string folder = file.parent_path().string();
    std::string homeFolder = home;
    while (homeFolder.size() > 1 && homeFolder.back() == '/') homeFolder.pop_back();
    // The slash added to the home folder keeps /home/me from matching /home/meg. A home of "/" or
    // an empty one leaves the path as it is; otherwise /home/me/Pictures/a.png gives "a.png" over
    // "~/Pictures".
    if (homeFolder.size() > 1 &&
        (folder == homeFolder || folder.rfind(homeFolder + "/", 0) == 0))
        folder = "~" + folder.substr(homeFolder.size());
    return file.filename().string() + "\n" + folder;
}

void showToast(const std::string& text) {
    engine::Node* scene = engine::Stage::instance().runningScene();
    if (scene == nullptr) return;
    // A toast still showing is taken away first, so two do not lie on top of each other.
    scene->removeChildByTag(kTagToast);
    const engine::Rect view = engine::Stage::instance().visibleRect();
    // Long lines (a deep folder) wrap inside the view.
    engine::Label* label = engine::Label::create(text, kToastFont, kToastFontSize);
    if (label->contentSize().width > view.size.width - kToastMargin) {
        label->setWidthLimit(view.size.width - kToastMargin);
        label->setAlignment(engine::TextAlign::Center);
    }
    // Measured only now, since the width limit above can change both the width and the number of
    // lines.
    const engine::Size size = label->contentSize();
    // A line's height from the font size: the label's own height is that of its ink.
    const float height =
        std::max(size.height, kToastFontSize * 1.5f * static_cast<float>(label->lineCount())) + 20;
    auto* toast = engine::ColorLayer::create({0, 0, 0, 190}, {size.width + 40, height});
    label->setPosition(toast->contentSize().width / 2, toast->contentSize().height / 2);
    toast->addChild(label);
    // Centred across the view, with the box's top edge 160 below the view's.
    toast->setPosition(view.origin.x + (view.size.width - toast->contentSize().width) / 2,
                       view.origin.y + view.size.height - 160 - height);  // under the top edge
    scene->addChild(toast, kZToast, kTagToast);
    // The toast takes itself off the scene after 2 seconds and a fade of 0.3, so nobody has to
    // keep a pointer to it.
    toast->startAction(engine::act::chain(
        {engine::act::delay(2.0), engine::act::fadeOut(0.3), engine::act::removeSelf()}));
}
