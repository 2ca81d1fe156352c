// The window's place between runs, read from and written to the configuration folder.
#include "host/window_memory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {
// Checked on all five required values, the sizes and the fullscreen flag included, so each of them
// fits an int before it is cast down from long.
constexpr int kMaxCoordinate = 1000000;  // anything beyond is not a desktop position
constexpr int kMaxFrameWidth = 1000;     // nor is a frame wider than this a window's frame
}

std::string windowPlacementFile() {
    std::filesystem::path folder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A relative or empty XDG_CONFIG_HOME is passed over like an unset one, and HOME is tried
    // next.
    if (config != nullptr && *config == '/') {
        folder = config;
    } else if (home != nullptr && *home != '\0') {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return (folder / "hollowbright" / "window.conf").string();
}

std::optional<WindowPlacement> parseWindowPlacement(const std::string& text) {
    std::map<std::string, long> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        long value = 0;
        // A line that does not begin with a name and a number is skipped, and text after the
        // number is ignored. When a name comes twice, the later line wins.
        if (words >> name >> value) values[name] = value;
    }
    // Has to run before the placement is built: values[...] would quietly add a missing name as 0.
    for (const char* name : {"x", "y", "width", "height", "fullscreen"}) {
        auto found = values.find(name);
        if (found == values.end() || found->second < -kMaxCoordinate ||
            found->second > kMaxCoordinate)
            return std::nullopt;
    }
    WindowPlacement placement{static_cast<int>(values["x"]), static_cast<int>(values["y"]),
                              static_cast<int>(values["width"]), static_cast<int>(values["height"]),
                              values["fullscreen"] != 0};
    if (placement.width <= 0 || placement.height <= 0) return std::nullopt;
    // The frame's widths, where a file has them and they are plausible; else none.
    const auto frameWidth = [&values](const char* name) {
        auto found = values.find(name);
        // A bad frame width does not spoil the placement: 1000 is kept, while 1001 or -1 counts as
        // 0.
        return found == values.end() || found->second < 0 || found->second > kMaxFrameWidth
                   ? 0
                   : static_cast<int>(found->second);
    };
    placement.frameTop = frameWidth("frame_top");
    placement.frameLeft = frameWidth("frame_left");
    placement.frameBottom = frameWidth("frame_bottom");
    placement.frameRight = frameWidth("frame_right");
    return placement;
}

// Writes the names parseWindowPlacement looks up, so a name changed here must be changed there
// too.
std::string formatWindowPlacement(const WindowPlacement& p) {
    std::ostringstream out;
    out << "x " << p.x << "\ny " << p.y << "\nwidth " << p.width << "\nheight " << p.height
        << "\nfullscreen " << (p.fullscreen ? 1 : 0) << "\nframe_top " << p.frameTop
        << "\nframe_left " << p.frameLeft << "\nframe_bottom " << p.frameBottom
        << "\nframe_right " << p.frameRight << "\n";
    return out.str();
}

std::optional<WindowPlacement> loadWindowPlacement(const std::string& file) {
    if (file.empty()) return std::nullopt;
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return parseWindowPlacement(text.str());
}

bool saveWindowPlacement(const std::string& file, const WindowPlacement& placement) {
    if (file.empty()) return false;
    // With an error code these calls do not throw. A folder that could not be made shows up as a
    // failed write below.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    // Written beside and renamed over, so a crash never leaves half a file.
    const std::string partial = file + ".part";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << formatWindowPlacement(placement);
        // Flushing brings out a write error, such as a full disk, while the old file is still in
        // place. The block then closes the stream before the rename.
        if (!out.flush()) {
            std::cerr << "window: cannot remember the window's place in " << file << "\n";
            return false;
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::cerr << "window: cannot remember the window's place in " << file << ": "
                  << error.message() << "\n";
        // This call overwrites the error code, so the message has to be printed first.
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}
