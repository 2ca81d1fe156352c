// StoryRollback: finding the step one back and storing it.
#include "game/gameplay/StoryRollback.h"

#include <algorithm>
#include <memory>

#include "game/state/GameController.h"
#include "game/state/SceneIds.h"
#include "game/state/SceneStartChatUser.h"
#include "game/storydata/ActionId.h"
#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/GameAction.h"
#include "game/storydata/SceneScriptCache.h"

namespace {

constexpr int kConditionTimed = 2;
constexpr int kConditionImmediate = 3;

// Whether the story stays at step `step` of `script` until the player acts: a choice, or a next
// row that waits for a tap or the code (the end of the scene waits for a tap too).
bool waitsAt(const CsvParser& script, int step) {
    GameAction* row = GameAction::create();
    row->parseDataFromCSV(&script, step);
    if (row->getActionId() == ActionId::Choice) return true;
    if (static_cast<long>(step) + 1 >= static_cast<long>(script.rowCount())) return true;
    row->parseDataFromCSV(&script, step + 1);
    const int condition = row->getConditionId();
    return condition != kConditionTimed && condition != kConditionImmediate;
}

}  // namespace

std::optional<StepBack> stepBackFromStoredProgress() {
    auto& game = GameController::getInstance();
    const std::string scene = game.getCurrentGameScene();
    const int step = game.getCurrentGameStepInScene(scene);
    if (step < 1) return std::nullopt;
    std::shared_ptr<const CsvParser> script = SceneScriptCache::instance().open(scene);
    if (!script) return std::nullopt;
    for (int s = step - 1; s >= 1; --s) {
        if (waitsAt(*script, s)) return StepBack{scene, s, false};
    }
    // Out of the branch onto the parent's choice: the parent's stored step went one past the
    // choice when the branch was to return into it.
    const std::string parent = scene_ids::parentOf(scene);
    if (parent.empty()) return std::nullopt;
    const int parentStep = game.getCurrentGameStepInScene(parent);
    const int choice = game.needBackToMainChapter() ? parentStep - 1 : parentStep;
    if (choice < 1) return std::nullopt;
    return StepBack{parent, choice, true};
}

void storeStepBack(const StepBack& back) {
    auto& game = GameController::getInstance();
    const std::optional<int> user = chatUserAt(back.scene, back.step);
    auto commit = game.batch();
    if (back.leavesBranch) game.setNeedBackToMainChapter(false);
    game.setCurrentGameScene(back.scene);
    game.setCurrentGameStepInScene(back.step, back.scene);
    if (user) game.setCurrentUserId(*user);
}

std::optional<int> chatUserAt(const std::string& scene, int step) {
    if (std::shared_ptr<const CsvParser> script = SceneScriptCache::instance().open(scene)) {
        const long last = std::min<long>(step, static_cast<long>(script->rowCount()) - 1);
        GameAction* row = GameAction::create();
        for (long s = last; s >= 1; --s) {
            row->parseDataFromCSV(script.get(), static_cast<int>(s));
            if (row->getActionId() == ActionId::SetCurrentUser) return cellNumber(row->getText());
        }
    }
    return scene_start_chat_user::of(scene);
}
