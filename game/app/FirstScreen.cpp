// The first screen: the caution notice.
#include "game/app/FirstScreen.h"

#include "game/screens/Layer_Caution.h"

engine::Node* createFirstScreen() {
    return Layer_Caution::create();
}
