// Branch scenes of the chapter table.
#include "game/state/StoryBranches.h"

#include <algorithm>

#include "game/state/SceneIds.h"

namespace {

bool isKnownScene(std::string_view scene) {
    return std::find(scene_ids::kAll.begin(), scene_ids::kAll.end(), scene) !=
           scene_ids::kAll.end();
}

}  // namespace

bool isBranchScene(std::string_view scene) {
    // An id of one character has no parent id left once its last character is cut.
    if (scene.size() < 2 || !isKnownScene(scene)) return false;
    const char last = scene.back();
    // Without this test "10" would pass as a branch of "1" when both are listed.
    if (last >= '0' && last <= '9') return false;
    return isKnownScene(scene.substr(0, scene.size() - 1));
}

std::string parentSceneOf(std::string_view scene) {
    if (!isBranchScene(scene)) return {};
    return std::string(scene.substr(0, scene.size() - 1));
}
