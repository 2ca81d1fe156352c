// Utils: the letter-by-letter reveal.
//
// Each letter waits its index times the speed, then fades in over the speed: the label keeps the
// reveal's time in one action and gives every letter its opacity from it, so a text of any
// length costs no node or action a letter. The completion comes when the last letter that draws
// is in (a text may end in a line feed, which draws nothing); a text without any such letter
// completes at once. Every reveal gets a generation number: the completion of a superseded
// reveal does nothing, and a call-back is moved out of its field before it is called, so a
// call-back that starts the next reveal keeps that reveal's call-back intact.
#include <utility>

#include "game/base/Utils.h"
#include "game/state/GameController.h"

void Utils::runActionText(engine::Label* label, Callback callback) {
    if (label == nullptr || label->text().empty()) return;

    const uint64_t generation = ++revealGeneration_;
    actionTextLabel = label;
    revealRunning_ = true;
    actionTextCallback = std::move(callback);  // a pending call-back is dropped, not called

    // Only spaces and line feeds (or no font): nothing appears, so the reveal is over at once
    // instead of waiting for a tap that would show nothing.
    label->startReveal(GameController::getInstance().getTextSpeed(),
                       [generation] { Utils::getInstance().completeReveal(generation); });
}

void Utils::completeReveal(uint64_t generation) {
    if (generation != revealGeneration_ || !revealRunning_) return;
    actionTextLabel.reset();
    revealRunning_ = false;
    callAndClear(actionTextCallback);
}

void Utils::stopActionText() {
    if (revealRunning_) {
        engine::Label* label = actionTextLabel.get();
        actionTextLabel.reset();
        revealRunning_ = false;
        ++revealGeneration_;
        if (label == nullptr) {
            // The label went while its text was appearing: nobody waits for that text any more.
            actionTextCallback = nullptr;
            return;
        }
        label->finishReveal();
    }
    callAndClear(actionTextCallback);
}

bool Utils::isRunningActionText() const {
    return revealRunning_ && actionTextLabel.get() != nullptr;
}

void Utils::callAndClear(Callback& slot) {
    Callback callback = std::move(slot);
    slot = nullptr;
    if (callback) callback();
}
