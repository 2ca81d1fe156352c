// The window's place between runs: its position and size while windowed and whether it was
// fullscreen, kept in the player's configuration folder ($XDG_CONFIG_HOME/hollowbright, or
// ~/.config/hollowbright) as a few "name value" lines.
#pragma once

#include <optional>
#include <string>

struct WindowPlacement {
    int x = 0, y = 0;           // the top left corner of the window's inside on the desktop, in points
    int width = 0, height = 0;  // the windowed size of its inside, in points
    bool fullscreen = false;
    // The window manager's frame around it (optional lines; zero without a manager), so the
    // window can be asked for where its frame goes.
    int frameTop = 0, frameLeft = 0, frameBottom = 0, frameRight = 0;
};

// The file the placement is kept in; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string windowPlacementFile();

// The placement written in `text`; nullopt when it lacks a field or a size is not positive.
std::optional<WindowPlacement> parseWindowPlacement(const std::string& text);
std::string formatWindowPlacement(const WindowPlacement& placement);

// Reads and writes the file (creating its folder); a missing or unreadable file reads as none,
// and a write that fails says why on stderr and returns false.
std::optional<WindowPlacement> loadWindowPlacement(const std::string& file);
bool saveWindowPlacement(const std::string& file, const WindowPlacement& placement);
