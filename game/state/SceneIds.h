// The scene ids of the story and the order in which chapters follow one another.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace scene_ids {

// Every scene that has a step entry of its own: the main story, its branches and the side stories,
// in the order a new story erases them.
inline constexpr std::array<std::string_view, 28> kAll = {
    "0",     "1",     "2",     "2A",    "2B",   "3",     "3A",     "3B",    "4",     "4A",
    "4B",    "5",     "6",     "7",     "8",    "9",     "10",     "YURI1", "YURI2", "YURI3",
    "YURI4", "YURI5", "YURI6", "YURI7", "RURI", "RURI2", "SAYAKA", "IORI"};

// The scene played after `current` (exact, case-sensitive match); empty text when the story line
// ends there, "0" for any id the game does not know.
std::string nextAfter(std::string_view current);

}  // namespace scene_ids
