// ChoiceArrival: the waits and slides of a choice's shade, buttons and question.
#include "game/gameplay/ChoiceArrival.h"

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "game/state/AccessSettings.h"

// Reduced motion is tested first, so it wins when both options are on. With neither, the struct's
// default waits stand.
ChoiceArrival ChoiceArrival::fromOptions() {
    ChoiceArrival arrival;
    if (access_options::reducedMotion()) {
        arrival.still = true;
        arrival.shadeWait = arrival.firstWait = arrival.secondWait = 0;
    } else if (access_options::choicesAtOnce()) {
        // `still` stays false here, so the slides run and settledSeconds() gives 0 + 0.3 s,
        // against 3.3 s by default.
        arrival.shadeWait = arrival.firstWait = arrival.secondWait = 0;
    }
    return arrival;
}

void ChoiceArrival::darken(engine::Node* shade) const {
    if (still) {
        shade->setOpacity(kShadeOpacity);
        return;
    }
    // By default the shade is fully dark after 2.0 + 0.3 = 2.3 s.
    shade->startAction(engine::act::chain(
        {engine::act::delay(shadeWait), engine::act::fadeTo(kShadeFadeSeconds, kShadeOpacity)}));
}

void ChoiceArrival::bring(engine::Node* node, double wait, engine::Vec2 target) const {
    // When still, `wait` is ignored and no action is started.
    if (still) {
        node->setPosition(target);
        return;
    }
    node->startAction(
        engine::act::chain({engine::act::delay(wait), engine::act::moveTo(kSlideSeconds, target)}));
}
