// The menus of the veil's buttons: the pause menu, and the backlog once the game has one.
#include "game/gameplay/Layer_Mask_Menus.h"

#include "game/screens/Layer_PauseGame.h"

engine::Node* makeVeilPauseMenu() {
    return Layer_PauseGame::create();
}

engine::Node* makeVeilBacklog() {
    return nullptr;
}
