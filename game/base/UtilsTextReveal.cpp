// Utils: the letter-by-letter reveal.
//
// Each letter with a sprite waits its index times the speed, then fades in over the speed. The
// completion step goes on the last letter that has a sprite (a text may end in a line feed,
// which has none), so the call-back comes when the last visible letter is in; a text without
// any such letter completes at once. Every reveal gets a generation number: the completion of a
// superseded reveal does nothing, and a call-back is moved out of its field before it is called,
// so a call-back that starts the next reveal keeps that reveal's call-back intact.
#include <utility>
#include <vector>

#include "engine/core/action.h"
#include "game/base/Utils.h"
#include "game/state/GameController.h"

void Utils::runActionText(engine::Label* label, Callback callback) {
    if (label == nullptr || label->text().empty()) return;

    const uint64_t generation = ++revealGeneration_;
    actionTextLabel = label;
    revealRunning_ = true;
    actionTextCallback = std::move(callback);  // a pending call-back is dropped, not called

    const double speed = GameController::getInstance().getTextSpeed();
    const int count = label->letterCount();
    int last = -1;
    for (int i = 0; i < count; ++i) {
        if (label->letter(i) != nullptr) last = i;
    }
    if (last < 0) {
        // Only spaces and line feeds (or no font): nothing appears, so the reveal is over now
        // instead of waiting for a tap that would show nothing.
        completeReveal(generation);
        return;
    }
    for (int i = 0; i <= last; ++i) {
        engine::Node* letter = label->letter(i);
        if (letter == nullptr) continue;
        letter->stopActions();
        letter->setOpacity(0);
        std::vector<engine::Action*> steps = {engine::act::delay(speed * i),
                                              engine::act::fadeIn(speed)};
        if (i == last) {
            steps.push_back(engine::act::call(
                [generation] { Utils::getInstance().completeReveal(generation); }));
        }
        letter->startAction(engine::act::chain(std::move(steps)));
    }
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
        for (int i = 0; i < label->letterCount(); ++i) {
            if (engine::Node* letter = label->letter(i)) {
                letter->setOpacity(255);
                letter->stopActions();
            }
        }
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
