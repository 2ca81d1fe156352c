// The chapter order: which scene the end-of-chapter screen leads on to.
#include "game/state/SceneIds.h"

#include <utility>

namespace scene_ids {

namespace {

// Branch scenes "4A" and "4B" lead back into chapter 4 rather than on to 5.
constexpr std::pair<std::string_view, std::string_view> kNext[] = {
    {"0", "1"},         {"1", "2"},         {"2", "3"},         {"2A", "3"},
    {"2B", "3"},        {"3", "4"},         {"3A", "4"},        {"3B", "4"},
    {"4", "5"},         {"4A", "4"},        {"4B", "4"},        {"5", "6"},
    {"6", "7"},         {"7", "8"},         {"8", "9"},         {"9", "10"},
    {"10", ""},         {"YURI1", "YURI2"}, {"YURI2", "YURI3"}, {"YURI3", "YURI4"},
    {"YURI4", "YURI5"}, {"YURI5", "YURI6"}, {"YURI6", "YURI7"}, {"YURI7", ""},
    {"RURI", "RURI2"},  {"RURI2", ""},      {"SAYAKA", ""},     {"IORI", ""},
};

}  // namespace

std::string nextAfter(std::string_view current) {
    for (const auto& [scene, next] : kNext) {
        if (scene == current) return std::string(next);
    }
    return "0";
}

}  // namespace scene_ids
