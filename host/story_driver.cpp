// StoryDriver: moving the story on through the same touches a player makes.
#include "host/story_driver.h"

#include "engine/harness/node_query.h"
#include "game/base/Utils.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/state/GameController.h"

namespace {

constexpr int kConditionTimed = 2;
constexpr int kConditionImmediate = 3;
constexpr int kConditionPasscode = 6;
constexpr double kSettleLimitSeconds = 15;
constexpr double kTick = StoryDriver::kTickSeconds;
constexpr double kTapSeconds = 2.0 / 60;  // a tap holds the finger down one frame, then lifts it

bool revealRunning() {
    return Utils::getInstance().isRunningActionText();
}

}  // namespace

Layer_GamePlay* StoryDriver::player() const {
    return dynamic_cast<Layer_GamePlay*>(find("Layer_GamePlay"));
}

engine::Node* StoryDriver::find(const std::string& typeName) const {
    return engine::findFirstOfType(harness_.scene(), typeName);
}

// Two sums run here: waited counts all the time against the limit, calm only the unbroken rest.
// With quiet 0.5 five ticks of 0.1 are enough; with 1.0 it takes eleven, as ten add up to just
// under 1.
void StoryDriver::settle(double quiet, const std::function<void()>& eachTick) {
    double waited = 0;
    double calm = 0;
    std::string key = stepKey();
    while (waited < kSettleLimitSeconds && calm < quiet) {
        // Looked up again on each pass, since the ticks and taps below can remove or replace the
        // player.
        Layer_GamePlay* play = player();
        const bool changing = play != nullptr && play->isChangeRunningOrWaiting();
        // Text shown before a timed step is left to finish by itself, not tapped.
        const bool timed = play != nullptr && play->nextAction &&
                           play->nextAction->getConditionId() == kConditionTimed;
        if (revealRunning() && !changing && !timed) {
            tapStory();  // completes the text, as a first tap does (unless something swallows it)
            // Counting the tap's time lets the loop end even when taps are swallowed: at 1/30
            // second each, about 450 reach the limit.
            waited += kTapSeconds;
            calm = 0;
            continue;
        }
        harness_.advanceSeconds(kTick);
        if (eachTick) eachTick();
        waited += kTick;
        calm = changing || revealRunning() ? 0 : calm + kTick;
        if (const std::string now = stepKey(); now != key) {
            key = now;  // the story moved on by itself, or a screen came: rest on that one
            calm = 0;
        }
    }
}

// True means a tap or a wait was made, not that the story moved; callers compare stepKey() to
// learn that. A missing current or next action also gives false.
bool StoryDriver::moveOn(int choice) {
    Layer_GamePlay* play = player();
    if (play == nullptr || !play->currentAction || !play->nextAction) return false;
    // Looked for before the step's kind, because the lock takes the place of any other move while
    // it is up.
    if (engine::Node* lock = engine::findFirstOfType(play, "Layer_EnterPassCode")) {
        typeStoredCode(lock);
        harness_.advanceSeconds(1.0);
        return true;
    }
    if (play->currentAction->getActionId() == ActionId::Choice) {
        engine::Node* overlay = play->findChild(Layer_GamePlay::kTagChoice);
        if (overlay == nullptr) {
            if (revealRunning()) tapStory();
            harness_.advanceSeconds(0.5);
            return true;
        }
        // The buttons wait and slide in; a finger taps them where they come to rest.
        for (engine::Node* child : overlay->children()) {
            // One button still moving costs one tick and a return, so the caller must call again
            // before the tap is made.
            if (child->actionCount() > 0) {
                harness_.advanceSeconds(kTick);
                return true;
            }
        }
        // Anything but 2 picks the first button. With too few buttons no tap is made, yet time
        // runs and the result is true.
        const int index = choice == 2 ? 1 : 0;
        if (static_cast<int>(overlay->children().size()) > index)
            tapNode(overlay->children()[index]);
        harness_.advanceSeconds(0.2);
        return true;
    }
    const int condition = play->nextAction->getConditionId();
    if (condition == kConditionTimed || condition == kConditionImmediate ||
        play->isChangeRunningOrWaiting()) {
        harness_.advanceSeconds(kTick);  // the story moves on by itself
        return true;
    }
    tapStory();
    if (condition == kConditionPasscode) harness_.advanceSeconds(1.2);  // the lock comes
    return true;
}

void StoryDriver::typeStoredCode(engine::Node* lock) {
    for (char digit : GameController::getInstance().getPasscode()) {
        // For the digit 4 the key sought is "btn_num_4.png"; a digit with no such key is passed
        // over without a tap.
        const std::string frame = std::string("btn_num_") + digit + ".png";
        for (engine::Node* key : engine::findAllOfType(lock, "ImageButton")) {
            if (key->describe() == frame) {
                tapNode(key);
                break;
            }
        }
        harness_.advanceSeconds(kTick);
    }
}

bool StoryDriver::tapNode(engine::Node* node) {
    if (node == nullptr) return false;
    const engine::Size size = node->contentSize();
    harness_.tap(node->toWorld({size.width / 2, size.height / 2}));
    return true;
}

void StoryDriver::tapStory() {
    harness_.tap({375, 1000});
}

std::string StoryDriver::stepCaption() const {
    Layer_GamePlay* play = player();
    if (play == nullptr || !play->currentAction) return {};
    auto& game = GameController::getInstance();
    const std::string scene = game.getCurrentGameScene();
    return scene + "章.csv row " + std::to_string(game.getCurrentGameStepInScene(scene)) + ": " +
           actionName(play->currentAction->getActionId());
}

std::string StoryDriver::stepKey() const {
    Layer_GamePlay* play = player();
    if (play == nullptr) return "no story";
    // The choice's buttons come up on the same row, so the suffix makes their arrival count as a
    // change and settle() starts its quiet again.
    return stepCaption() + (play->findChild(Layer_GamePlay::kTagChoice) ? " asked" : "");
}
