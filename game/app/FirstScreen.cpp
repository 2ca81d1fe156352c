// The first screen. The caution screen is not part of the game yet: until it is, there is none.
#include "game/app/FirstScreen.h"

engine::Node* createFirstScreen() {
    return nullptr;
}
