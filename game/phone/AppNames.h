// The names of the fifteen imitation apps on the phone's home screen, in launcher order: the
// launcher labels its i-th icon with entry i.
#pragma once

#include <array>

inline constexpr std::array<const char*, 15> APP_NAMES = {
    "Tuitter", "Instoglam", "RINE",      "カレンダー", "写真",  "UTube", "メッセンジ", "マップ",
    "カメラ",  "ツメツメ",  "Spotfight", "Google検索", "Music", "メモ",  "Novel",
};
