// SaveSlots: the slots' store entries and writing a slot back as the current progress.
#include "game/state/SaveSlots.h"

#include <algorithm>
#include <ctime>

#include "engine/services/persistent_store.h"
#include "game/state/GameController.h"
#include "game/state/SceneIds.h"

namespace save_slots {
namespace {

// Slot 3 with the field "step" gives "save_slot_3_step". read and write both build their keys
// here, so a change to the pattern leaves slots already stored unreadable.
std::string keyOf(int slot, const char* field) {
    return "save_slot_" + std::to_string(slot) + "_" + field;
}

// Both ends count, so slots 0 to 6 pass.
bool inRange(int slot) {
    return slot >= kQuickSlot && slot <= kPageSlots;
}

}  // namespace

std::optional<SaveRecord> read(int slot) {
    if (!inRange(slot)) return std::nullopt;
    auto& store = engine::PersistentStore::instance();
    SaveRecord record;
    record.scene = store.getString(keyOf(slot, "scene"));
    // The scene entry alone decides whether the slot is filled, so the other entries are not
    // looked at without it.
    if (record.scene.empty()) return std::nullopt;
    // A negative stored step is raised to 0, here and for the parent's step below.
    record.step = std::max(0, store.getInt(keyOf(slot, "step")));
    record.backToParent = store.getBool(keyOf(slot, "back"));
    record.parentStep = std::max(0, store.getInt(keyOf(slot, "parent_step")));
    record.userId = store.getInt(keyOf(slot, "user"), 1);
    record.background = store.getString(keyOf(slot, "background"));
    record.line = store.getString(keyOf(slot, "line"));
    record.savedAt = store.getString(keyOf(slot, "time"));
    record.choices = store.getString(keyOf(slot, "choices"));
    return record;
}

bool write(int slot, const SaveRecord& record) {
    // A record without a scene is refused, because read would report its slot as empty.
    if (!inRange(slot) || record.scene.empty()) return false;
    // Must stay alive until the function returns, so that the entries below go into one commit.
    auto commit = GameController::getInstance().batch();
    auto& store = engine::PersistentStore::instance();
    store.setString(keyOf(slot, "scene"), record.scene);
    store.setInt(keyOf(slot, "step"), record.step);
    store.setBool(keyOf(slot, "back"), record.backToParent);
    store.setInt(keyOf(slot, "parent_step"), record.parentStep);
    store.setInt(keyOf(slot, "user"), record.userId);
    store.setString(keyOf(slot, "background"), record.background);
    store.setString(keyOf(slot, "line"), record.line);
    store.setString(keyOf(slot, "time"), record.savedAt);
    store.setString(keyOf(slot, "choices"), record.choices);
    return true;
}

// The choices are left empty here, so a caller that wants them kept fills them in before write.
SaveRecord currentProgress(const std::string& background, const std::string& line,
                           const std::string& savedAt) {
    auto& game = GameController::getInstance();
    SaveRecord record;
    record.scene = game.getCurrentGameScene();
    record.step = game.getCurrentGameStepInScene(record.scene);
    const std::string parent = scene_ids::parentOf(record.scene);
    // The stored flag counts only when the scene really has a parent; otherwise restore would
    // write a step under an empty scene id.
    record.backToParent = game.needBackToMainChapter() && !parent.empty();
    if (record.backToParent) record.parentStep = game.getCurrentGameStepInScene(parent);
    record.userId = game.getCurrentUserId();
    record.background = background;
    record.line = line;
    record.savedAt = savedAt;
    return record;
}

// Takes the record as it is, so pass one with a scene, such as read returns. The record's choices
// are not written here.
void restore(const SaveRecord& record) {
    auto& game = GameController::getInstance();
    auto commit = game.batch();
    game.setCurrentGameScene(record.scene);
    game.setCurrentGameStepInScene(record.step, record.scene);
    game.setNeedBackToMainChapter(record.backToParent);
    if (record.backToParent)
        game.setCurrentGameStepInScene(record.parentStep, scene_ids::parentOf(record.scene));
    game.setCurrentUserId(record.userId);
    game.setShowContinueGame(true);
}

// The text takes 16 characters and the closing zero, as in "2031/04/09 08:05", which fits the
// buffer.
std::string localTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &local);
    return text;
}

}  // namespace save_slots
