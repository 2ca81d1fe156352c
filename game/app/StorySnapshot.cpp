// StorySnapshot: the story player on stage, asked for what a save stores.
#include "game/base/StorySnapshot.h"

#include "engine/core/node.h"
#include "engine/core/stage.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/StoryHistory.h"

namespace {

// A save record is built from the story player standing directly on the root scene: its background
// and line, the stored progress, the local time and the choices made. Without a player there is no
// record.
Layer_GamePlay* storyPlayerOnStage() {
    engine::Node* root = engine::Stage::instance().runningScene();
    if (root == nullptr) return nullptr;
    for (engine::Node* child : root->children()) {
        if (auto* play = dynamic_cast<Layer_GamePlay*>(child)) return play;
    }
    return nullptr;
}

}  // namespace

std::optional<SaveRecord> storySnapshot() {
    const Layer_GamePlay* play = storyPlayerOnStage();
    if (play == nullptr) return std::nullopt;
    SaveRecord record = save_slots::currentProgress(play->shownBackground(),
                                                    play->lineOnScreen(), save_slots::localTimeText());
    // loadSlot later gives these choices to restoreChoicesOnWay.
    record.choices = choicesOnWay();
    return record;
}
