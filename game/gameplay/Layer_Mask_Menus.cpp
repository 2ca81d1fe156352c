// The menus of the veil's buttons: the pause menu and the backlog.
#include "game/gameplay/Layer_Mask_Menus.h"

#include "game/gameplay/Layer_Log.h"
#include "game/screens/Layer_PauseGame.h"

engine::Node* makeVeilPauseMenu() {
    return Layer_PauseGame::create();
}

engine::Node* makeVeilBacklog() {
    return Layer_Log::create();
}
