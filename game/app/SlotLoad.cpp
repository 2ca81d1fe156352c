// SlotLoad: a slot loaded through the full screen's change into a new story player.
#include "game/base/SlotLoad.h"

#include "engine/core/node.h"
#include "engine/core/stage.h"
#include "game/base/HandOver.h"
#include "game/base/Layer_Base.h"
#include "game/gameplay/StoryHistory.h"
#include "game/state/GameController.h"
#include "game/state/SaveSlots.h"

namespace {

// The screen of the root scene that `node` stands on (or is).
Layer_Base* fullScreenOf(engine::Node& node) {
    engine::Node* root = engine::Stage::instance().runningScene();
    engine::Node* n = &node;
    while (n != nullptr && n->parent() != root) n = n->parent();
    return dynamic_cast<Layer_Base*>(n);
}

}  // namespace

bool loadSlot(int slot, engine::Node& from) {
    const std::optional<SaveRecord> record = save_slots::read(slot);
    if (!record) return false;
    Layer_Base* screen = fullScreenOf(from);
    if (screen == nullptr || screen->isChangingLayer) return false;
    hand_over::prefetchStoryPlayer();
    // The progress is written at the midpoint: until then the story on screen may still move on.
    screen->animateChangeLayer(
        [screen, record = *record] {
            {
                // The save's progress and the branches taken on its way: one commit.
                auto commit = GameController::getInstance().batch();
                save_slots::restore(record);
                restoreChoicesOnWay(record.choices);
            }
            hand_over::toStoryPlayer(*screen);
        },
        nullptr);
    return true;
}
