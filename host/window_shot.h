// Screenshots of the window (F12 or S): the phone's picture of the next frame is written as a
// PNG to the player's pictures folder (XDG_PICTURES_DIR, from the environment or
// ~/.config/user-dirs.dirs, else ~/Pictures), named hollowbright-<local time>.png, and a short
// toast on the screen names the file and, under it, its folder (or says it could not be
// written).
#pragma once

#include <string>

namespace engine {
class GameWindow;
}

// The folder screenshots go to; empty when there is no home folder to find it from.
std::string picturesFolder();

// What the toast says of a written shot: its file name, then its folder (the home folder
// written "~").
std::string shotToastText(const std::string& path, const std::string& home);

// Asks for the next frame's picture; it is written once that frame is drawn.
void takeWindowShot(engine::GameWindow& window);

// The toast shown over the running scene for two seconds.
void showToast(const std::string& text);
inline constexpr int kTagToast = 9100;
