// The hand-over point's one implementation: the only place that makes one screen for another.
#include "game/base/HandOver.h"

#include "engine/core/node.h"
#include "game/base/Layer_Base.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Log.h"
#include "game/screens/Layer_Accessibility.h"
#include "game/screens/Layer_Archive.h"
#include "game/screens/Layer_ChangeName.h"
#include "game/screens/Layer_ControlsGuide.h"
#include "game/screens/Layer_Dictionary.h"
#include "game/screens/Layer_EndGameScene.h"
#include "game/screens/Layer_PauseGame.h"
#include "game/screens/Layer_SaveSlots.h"
#include "game/screens/Layer_Profile.h"
#include "game/screens/Layer_Setting.h"
#include "game/screens/Layer_StopGamePlay.h"
#include "game/screens/Layer_Top.h"
#include "game/state/FirstRun.h"

namespace hand_over {
namespace {

// A new screen of the kind `which`, autoreleased; null when its set-up failed.
engine::Node* makeOverlay(Overlay which) {
    // There is no default case: a value outside the enumerators drops to the null below, which
    // openOver and replaceDialog both take as nothing to add.
    switch (which) {
        case Overlay::PauseMenu:
            return Layer_PauseGame::create();
        case Overlay::QuitConfirmation:
            return Layer_StopGamePlay::create();
        case Overlay::Settings:
            return Layer_Setting::create();
        case Overlay::NameChange:
            return Layer_ChangeName::create();
        case Overlay::Accessibility:
            return Layer_Accessibility::create();
        case Overlay::Dictionary:
            return createScreen<Layer_Dictionary>();
        case Overlay::Backlog:
            return Layer_Log::create();
        case Overlay::ControlsGuide:
            return Layer_ControlsGuide::create();
        case Overlay::SavePage:
            return Layer_SaveSlots::create();
    }
    return nullptr;
}

}  // namespace

void prefetchStoryPlayer() {
    // loadSlot calls this before its screen change starts, ahead of the midpoint at which the
    // player is made.
    Layer_GamePlay::prefetchStoryPictures();
}

void toStoryPlayer(Layer_Base& from) {
    // A factory is passed, not a finished screen, so replaceInParent makes the player itself.
    // Progress the player is to start from must be stored before this call, as loadSlot does.
    from.replaceInParent([] { return Layer_GamePlay::create(); }, Layer_GamePlay::kZInRootScene);
}

void toTitle(Layer_Base& from) {
    from.replaceInParent([] { return Layer_Top::create(); }, Layer_Top::kZInRootScene);
}

void toTitleAfterCaution(Layer_Base& from) {
    from.replaceInParent(
        [] {
            Layer_Top* title = Layer_Top::create();
            // The guide is attached inside the factory, so the title already carries it when it is
            // handed to replaceInParent. The flag is set only when a title was made; a failed
            // set-up leaves the guide due.
            if (title != nullptr && !first_run::controlsGuideShown()) {
                openOver(*title, Overlay::ControlsGuide, Layer_ControlsGuide::kZOverScreen);
                first_run::setControlsGuideShown();
            }
            return title;
        },
        Layer_Top::kZInRootScene);
}

void toArchive(Layer_Base& from) {
    from.replaceInParent([] { return Layer_Archive::create(); }, Layer_Archive::kZInRootScene);
}

void toEndOfChapter(Layer_Base& from) {
    from.replaceInParent([] { return Layer_EndGameScene::create(); },
                         Layer_EndGameScene::kZInRootScene);
}

// On a failed set-up the screen stays as it was and the caller gets null.
engine::Node* openOver(engine::Node& screen, Overlay which, int zOrder) {
    engine::Node* next = makeOverlay(which);
    if (next != nullptr) screen.addChild(next, zOrder);
    return next;
}

void openProfilesOver(Layer_Base& opener) {
    ::openProfilesOver(&opener);
}

// The next dialog is made before the parent is looked at: making it has the same effects whether
// or not the menu still stands in a scene.
void replaceDialog(engine::Node& dialog, Overlay next) {
    engine::Node* made = makeOverlay(next);
    engine::Node* parent = dialog.parent();
    // A dialog already out of its scene stays untouched, and the autoreleased new one is never
    // added.
    if (parent == nullptr) return;
    // The parent was fetched beforehand because the dialog is detached last; that may release it,
    // so nothing may use it afterwards. If the next dialog could not be made, the old one still
    // closes and the screen beneath is in front.
    if (made != nullptr) parent->addChild(made, Layer_GamePlay::kZOverlay);
    dialog.removeFromParent();
}

bool quitStoryUnder(engine::Node& dialog) {
    // Only the direct parent counts. The cast gives null both for a dialog without a parent and
    // for one over another kind of screen, so both return false.
    auto* story = dynamic_cast<Layer_GamePlay*>(dialog.parent());
    if (story == nullptr) return false;
    story->goBackToTopScreen();
    return true;
}

}  // namespace hand_over
