// The menus of the veil's buttons: none exist yet, so there is nothing to open.
#include "game/gameplay/Layer_Mask_Menus.h"

engine::Node* makeVeilPauseMenu() {
    return nullptr;
}

engine::Node* makeVeilBacklog() {
    return nullptr;
}
