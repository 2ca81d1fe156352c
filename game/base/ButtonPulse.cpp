// The entrance pulse of the menu buttons.
#include "game/base/ButtonPulse.h"

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "game/state/AccessSettings.h"

// Grows the button from whatever scale it has now, but always ends at exactly 1.0; a null button
// is ignored.
void runButtonPulse(engine::Node* button) {
    if (!button || access_options::reducedMotion()) return;
    namespace act = engine::act;
    button->startAction(
        act::chain({act::delay(0.3), act::scaleTo(0.5, 1.1f), act::scaleTo(0.2, 1.0f)}));
}
