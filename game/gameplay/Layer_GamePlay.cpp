// Layer_GamePlay: loading the two steps, showing a step and dispatching on its kind, the passages
// to the next step, touch handling and its three custom events.
#include "game/gameplay/Layer_GamePlay.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/action.h"
#include "engine/core/stage.h"
#include "engine/core/touch.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/particle_emitter.h"
#include "engine/widgets/scroll_area.h"
#include "game/base/SelfVoicing.h"
#include "game/base/StepText.h"
#include "game/base/Utils.h"
#include "game/gameplay/BacklogChat.h"
#include "game/gameplay/ReadSteps.h"
#include "game/gameplay/StoryHistory.h"
#include "game/gameplay/StoryPace.h"
#include "game/phone/Layer_GoogleSearch.h"
#include "game/state/AccessSettings.h"
#include "game/state/GameController.h"
#include "game/state/SceneStartChatUser.h"
#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/SceneScriptCache.h"

namespace {

// Runs a scene script one step at a time. parseGameActionsData loads the step stored in
// GameController and the one after it; displayCurrentGameStepAndPrepareNextStep shows the first,
// then the second's condition decides how the story moves on: at once, after a pause, or by a
// touch. Moving on raises the stored number, loads and displays again. Screen changes, jumps,
// pauses and queued passages each leave a flag or a call-back set while they last, and touches and
// onNextStep are refused meanwhile, so that no step is passed twice.
constexpr int kConditionTap = 1;
constexpr int kConditionTimed = 2;
constexpr int kConditionImmediate = 3;
// onTouchEnded treats this exactly as kConditionTap.
constexpr int kConditionTapAlt = 4;
// A condition without a constant here, such as 5, starts no passage: neither prepareNextPassage
// nor onTouchEnded acts on it.
constexpr int kConditionPasscode = 6;

constexpr const char* kWaitingChangeTimer = "story_waiting_change";
constexpr const char* kDeferredPassageTimer = "story_deferred_passage";

// The static is built on first use, so a hook can be set even during another file's static
// initialisation. One hook serves all layers, and setting it replaces the one before.
std::function<void(Layer_GamePlay&)>& stepLeftHook() {
    static std::function<void(Layer_GamePlay&)> hook;
    return hook;
}

}  // namespace

void Layer_GamePlay::setBeforeStepLeftHook(std::function<void(Layer_GamePlay&)> hook) {
    stepLeftHook() = std::move(hook);
}

// Both passages in this file call this before the stored step is raised and the actions are parsed
// anew, so the hook still finds the step being left.
void Layer_GamePlay::beforeStepLeft() {
    if (stepLeftHook()) stepLeftHook()(*this);
}

Layer_GamePlay* Layer_GamePlay::create() {
    return createScreen<Layer_GamePlay>();
}

Layer_GamePlay::~Layer_GamePlay() {
    // Listeners normally go when the layer leaves the stage; a layer that never entered it
    // still registered them in constructLayout.
    auto& events = engine::Stage::instance().events();
    events.unlisten(replayBgmListener);
    events.unlisten(changeUserNameListener);
    events.unlisten(accessOptionsListener);
}

// --- loading ---------------------------------------------------------------------------------

void Layer_GamePlay::parseGameActionsData() {
    auto& game = GameController::getInstance();
    const std::string scene = game.getCurrentGameScene();
    // The table is read again only when the script file has changed since the last step.
    std::shared_ptr<const CsvParser> script = SceneScriptCache::instance().open(scene);
    // Without a script both actions keep what they held; if there were none yet, the display
    // returns at once.
    if (!script) return;

    if (!currentAction) currentAction = GameAction::create();
    if (!nextAction) nextAction = GameAction::create();

    const int step = game.getCurrentGameStepInScene(scene);
    // Row 0 is the header, so step 0, before the first row, is parsed from no table, and row 1
    // becomes the next step.
    if (step != 0) {
        currentAction->parseDataFromCSV(script.get(), step);
    } else {
        currentAction->parseDataFromCSV(nullptr, 0);
    }
    const long rows = static_cast<long>(script->rowCount());
    // With 5 rows, header included, step 3 makes row 4 the next step. At step 4 no row follows, so
    // an end-of-scene step is made up with the tap condition: the last row stays on screen until a
    // touch.
    if (static_cast<long>(step) < rows - 1) {
        nextAction->parseDataFromCSV(script.get(), step + 1);
    } else {
        nextAction->parseDataFromCSV(nullptr, 0);
        nextAction->setConditionId(kConditionTap);
        nextAction->setActionId(ActionId::EndOfScene);
    }
    prefetchNextStepPictures();
}

// --- showing ---------------------------------------------------------------------------------

void Layer_GamePlay::displayCurrentGameStepAndPrepareNextStep() {
    if (!currentAction) return;
    // Whatever showing the step records (its seen mark, a chat user, a term) goes to disk in one
    // commit, joined with the advance that led here when there was one.
    auto commit = GameController::getInstance().batch();
    recordStepOnScreenRead();
    removeTitleCardForFirstStep();
    removeChildByTag(kTagAnimation);

    updateCurrentSilhouettes();
    playCurrentActionGameSound();
    activateDictionary(currentAction.get());
    hideTalkBoard();

    if (currentAction->getActionId() == ActionId::EndOfScene) {
        // Going back into a parent scene shows that scene's step by a new run; this one ends.
        if (endScene()) return;
    } else {
        dispatchCurrentStep();
        voiceStepOnScreen();
    }
    prepareNextPassage();
}

void Layer_GamePlay::dispatchCurrentStep() {
    const ActionId kind = currentAction->getActionId();
    switch (kind) {
        case ActionId::OpenChat:
        case ActionId::ChatMessageArrives:
            addLayerLineMessage(kind, numberAfterWord(currentAction->getText()));
            break;
        case ActionId::ChatNotification:
            showLineNotification(currentAction.get());
            updateBackgroundImage();
            break;
        case ActionId::MaskText:
        case ActionId::MaskNarration:
        case ActionId::MaskNarrationPink:
        case ActionId::MaskNarrationOrange:
        case ActionId::MaskNarrationBlue:
        case ActionId::MaskNarrationGreen:
        case ActionId::MaskNarrationPurple:
        case ActionId::MaskTextPink:
        case ActionId::MaskTextOrange:
        case ActionId::MaskTextBlue:
        case ActionId::MaskTextGreen:
        case ActionId::MaskTextPurple:
            updateBackgroundImage();
            showOrHideIconOnTextBoxAndMask(true);
            addLayerMask(kind, "", nullptr);
            break;
        case ActionId::CloseMask:
            updateBackgroundImage();
            removeVeil();
            break;
        case ActionId::ShowPicture:
            addLayerMask(ActionId::ShowPicture, currentAction->getImageId(), nullptr);
            break;
        case ActionId::Talk:
            showTalkStep();
            break;
        case ActionId::Choice:
            prefetchBranchFirstSteps();
            updateBackgroundImage();
            removeMaskAndAppLayer();
            addLayerMask(ActionId::MaskNarration, "", [this] { showChoiceOverlay(); });
            break;
        case ActionId::OpenTimelineWithSplash:
        case ActionId::OpenTimeline:
            goToTwitter(currentAction.get());
            break;
        case ActionId::OpenChatList: {
            const std::string picture = currentAction->getImageId();
            startChange([this, picture] { openChatList(picture); });
            break;
        }
        case ActionId::OpenWebSearch:
        case ActionId::PlayAnimation: {
            engine::Retained<GameAction> step = currentAction;
            startChange([this, step] {
                removeMaskAndAppLayer();
                if (step->getActionId() == ActionId::PlayAnimation) displayGif(step->getImageId());
                if (step->getActionId() == ActionId::OpenWebSearch) {
                    auto* page = Layer_GoogleSearch::create(step->getText(), step->getImageId());
                    if (page != nullptr) addChild(page, kZAppLayer, kTagAppLayer);
                    self_voicing::sayWords(withPlayerName(step->getText()));
                }
            });
            break;
        }
        case ActionId::SetCurrentUser:
            GameController::getInstance().setCurrentUserId(cellNumber(currentAction->getText()));
            break;
        case ActionId::EndOfScene:
        case ActionId::NoAction:
        case ActionId::StageOnly:
        case ActionId::StageOnlyAlt:
            break;
    }
}

void Layer_GamePlay::prepareNextPassage() {
    if (!nextAction) return;
    // Only the choice buttons leave a choice: no timed passage may skip it.
    if (currentAction && currentAction->getActionId() == ActionId::Choice) return;

    const int condition = nextAction->getConditionId();
    if (condition == kConditionImmediate) {
        // The next step comes once this step's screen work has put its layer up: just after the
        // black midpoint of a running change, after a waiting change has run, after the jump.
        runPassageWhenSettled(
            [this] {
                beforeStepLeft();
                auto commit = GameController::getInstance().batch();
                advanceStoredStep();
                parseGameActionsData();
                displayCurrentGameStepAndPrepareNextStep();
            },
            true);
    } else if (condition == kConditionTimed) {
        pauseRunning_ = true;
        double delay = kPauseSeconds;
        if (currentAction && currentAction->getActionId() == ActionId::ChatMessageArrives) {
            delay = kPauseAfterChatSeconds;
        } else if (nextAction->getActionId() == ActionId::ChatNotification) {
            delay = kPauseBeforeNotificationSeconds;
        }
        // Skipping shortens the pause to a frame.
        delay = story_pace::timedPause(delay);
        startAction(engine::act::chain({engine::act::delay(delay), engine::act::call([this] {
                                            pauseRunning_ = false;
                                            runPassageWhenSettled(
                                                [this] {
                                                    Utils& utils = Utils::getInstance();
                                                    if (utils.isRunningActionText())
                                                        utils.stopActionText();
                                                    onNextStep();
                                                },
                                                false);
                                        })}));
    }
}

// Runs the passage if nothing stands in its way, or keeps it in deferredPassage_ and tests again
// from a timer. A waiting change or a jump holds back both sorts; a running change holds back only
// those with afterMidpoint false. There is one slot, so a second deferred passage replaces the
// first.
void Layer_GamePlay::runPassageWhenSettled(Callback passage, bool afterMidpoint) {
    auto settled = [this, afterMidpoint] {
        if (waitingChange_ || jumpRunning_) return false;
        return afterMidpoint || !isChangingLayer;
    };
    // An immediate passage always runs from an action (on a later frame, never nested in the
    // step that asked for it); a timed one runs at once.
    auto run = [this, afterMidpoint](Callback p) {
        if (!afterMidpoint) {
            p();
            return;
        }
        const double delay = isChangingLayer ? kImmediateAfterChangeSeconds : 0.0;
        // Covers the gap until the action fires: a touch in between would otherwise pass this
        // step, and the action would then pass the next one too.
        passageRunning_ = true;
        startAction(engine::act::chain({engine::act::delay(delay), engine::act::call([this, p] {
                                            passageRunning_ = false;
                                            p();
                                        })}));
    };
    if (settled()) {
        run(std::move(passage));
        return;
    }
    // While this is set, isChangeRunningOrWaiting is true, so touches cannot overtake the passage.
    deferredPassage_ = std::move(passage);
    every(kDeferredPassageTimer, 0, [this, settled, run](float) {
        if (!settled()) return;
        cancelTimer(kDeferredPassageTimer);
        // The slot is emptied before the call, since a timed passage runs at once and its
        // onNextStep refuses while deferredPassage_ is set.
        Callback p = std::move(deferredPassage_);
        deferredPassage_ = nullptr;
        if (p) run(std::move(p));
    });
}

void Layer_GamePlay::recordStepOnScreenRead() {
    auto& game = GameController::getInstance();
    const std::string scene = game.getCurrentGameScene();
    const int step = game.getCurrentGameStepInScene(scene);
    stepOnScreenRead_ = read_steps::markRead(scene, step);
    // The log tells lines first read in this play from those read in an earlier one.
    if (!stepOnScreenRead_) read_steps::markFirstReadInThisPlay(scene, step);
}

void Layer_GamePlay::voiceStepOnScreen() {
    if (!self_voicing::isOn() || currentAction->getActionId() == ActionId::Choice) return;
    const BacklogChatLookup chat = [this](int messageId) {
        // Built at the first chat step read aloud and then reused, so the chat files are not
        // parsed again for each message.
        if (!voicedChat_) voicedChat_ = std::make_unique<BacklogChat>();
        return voicedChat_->line(messageId);
    };
    const StoryLine line =
        storyLineOf(*currentAction, chat, GameController::getInstance().getUserName());
    self_voicing::sayLine(line.speaker, line.text);
}

void Layer_GamePlay::advanceStoredStep() {
    auto& game = GameController::getInstance();
    const std::string scene = game.getCurrentGameScene();
    const int step = game.getCurrentGameStepInScene(scene);
    // Leaving the title card: the chapter is read afresh from its first step, and the chat
    // user it begins with is kept for a step back.
    if (step == 0) {
        beginChapterPlay(scene);
        scene_start_chat_user::record(scene);
    }
    game.setCurrentGameStepInScene(step + 1, scene);
}

// --- moving on -------------------------------------------------------------------------------

void Layer_GamePlay::onNextStep() {
    if (isChangeRunningOrWaiting()) return;
    if (currentAction && currentAction->getActionId() == ActionId::Choice) return;
    beforeStepLeft();

    // The new step number and everything the new step records: one commit, before it shows.
    auto commit = GameController::getInstance().batch();
    if (nextAction && nextAction->getActionId() == ActionId::EndOfScene) {
        if (currentAction) {
            currentAction->parseDataFromCSV(nullptr, 0);
            currentAction->setActionId(ActionId::EndOfScene);
        }
        nextAction->parseDataFromCSV(nullptr, 0);
    } else {
        advanceStoredStep();
        parseGameActionsData();
    }
    displayCurrentGameStepAndPrepareNextStep();
}

// True while the step on screen is not settled. startChange tests only the first three of these
// states, because a pause or a queued passage does not stop a screen change from starting.
bool Layer_GamePlay::isChangeRunningOrWaiting() const {
    return isChangingLayer || static_cast<bool>(waitingChange_) || jumpRunning_ || pauseRunning_ ||
           passageRunning_ || static_cast<bool>(deferredPassage_);
}

void Layer_GamePlay::startChange(Callback before) {
    // A change still waiting also sends a new one to the slot. If the new one started at once, the
    // older would run after it and cover the newer step's screen.
    if (!isChangingLayer && !waitingChange_ && !jumpRunning_) {
        animateChangeLayer(std::move(before), nullptr);
        return;
    }
    // A later step's change replaces one that is still waiting: only the step on screen counts.
    waitingChange_ = std::move(before);
    every(kWaitingChangeTimer, 0, [this](float) {
        if (isChangingLayer || jumpRunning_) return;
        cancelTimer(kWaitingChangeTimer);
        // Moved out and set to null before it is used: a moved-from std::function is in an
        // unspecified state, and the tests elsewhere need it empty.
        Callback before = std::move(waitingChange_);
        waitingChange_ = nullptr;
        animateChangeLayer(std::move(before), nullptr);
    });
}

// --- touches ---------------------------------------------------------------------------------

void Layer_GamePlay::registerTouchHandler() {
    auto* handler = engine::TouchHandler::create();
    handler->setSwallows(true);
    handler->began = [this](engine::Touch& t) { return onTouchBegan(t); };
    handler->moved = [this](engine::Touch& t) { onTouchMoved(t); };
    handler->ended = [this](engine::Touch& t) { onTouchEnded(t); };
    // A cancelled touch never reaches onTouchEnded. With the flag left set, the next tap that does
    // not move would be taken for a swipe and ignored.
    handler->cancelled = [this](engine::Touch&) { isTouchMoved = false; };
    engine::Stage::instance().touches().attach(handler, this);
}

bool Layer_GamePlay::onTouchBegan(engine::Touch& touch) {
    touchBeganPoint = touch.location;
    return true;
}

void Layer_GamePlay::onTouchMoved(engine::Touch& touch) {
    const engine::Vec2 d = touch.location - touchBeganPoint;
    // Measured from where the touch began, not from the last move, so a finger that comes back
    // within kSwipeDistance counts as a tap again. An offset of (3, 4) gives a distance of 5.
    isTouchMoved = std::hypot(d.x, d.y) >= kSwipeDistance;
}

void Layer_GamePlay::onTouchEnded(engine::Touch& touch) {
    playTouchParticle(touch.location);
    // A swipe never moves the story on; it only resets the flag for the next touch.
    if (isTouchMoved) {
        isTouchMoved = false;
        return;
    }
    if (isChangeRunningOrWaiting()) return;
    isTouchMoved = false;

    Utils& utils = Utils::getInstance();
    // Tested before the conditions, so a tap on text still appearing completes that text and does
    // not itself go on to the next step.
    if (utils.isRunningActionText()) {
        utils.stopActionText();
        return;
    }
    if (!nextAction) return;
    const int condition = nextAction->getConditionId();
    if (condition == kConditionPasscode) {
        // A choice is left only by its buttons, also when the row after it asks for the code.
        if (currentAction && currentAction->getActionId() == ActionId::Choice) return;
        openPasscodeLock();
        return;
    }
    // For an immediate or timed step the touch does nothing, as prepareNextPassage has scheduled
    // its own passage. On a choice, onNextStep itself returns early.
    if (condition == kConditionTap || condition == kConditionTapAlt) onNextStep();
}

void Layer_GamePlay::playTouchParticle(engine::Vec2 at) {
    if (access_options::reducedMotion()) return;
    engine::ParticleEmitter* particle = engine::ParticleEmitter::create(kParticleFile);
    if (particle == nullptr) return;
    particle->setPosition(toLocal(at));
    // The emitter takes itself off the layer, as no pointer to it is kept here.
    particle->setRemoveWhenFinished(true);
    addChild(particle, kZParticle);
}

// --- events and stage hooks ------------------------------------------------------------------

void Layer_GamePlay::registerListeners() {
    auto& events = engine::Stage::instance().events();
    replayBgmListener = events.listen(kEventReplayBgm, 1, [this](void* e) { replayBGM(e); });
    changeUserNameListener =
        events.listen(kEventChangeUserName, 2, [this](void* e) { handleChangeUserNameEvent(e); });
    accessOptionsListener = events.listen(access_options::kEventChangeOptions, 3,
                                          [this](void* e) { applyAccessOptions(e); });
}

void Layer_GamePlay::replayBGM(void* /*event*/) {
    playCurrentBGM();
}

void Layer_GamePlay::handleChangeUserNameEvent(void* /*event*/) {
    if (nameLabel == nullptr || !currentAction) return;
    // Only the hero's name follows the change; any other speaker's label stays. The step's text
    // already on screen is not rewritten here.
    if (currentAction->getCSVName() == kHeroPlaceholder) {
        setSpeakerName(GameController::getInstance().getUserName());
    }
}

void Layer_GamePlay::onEntryTransitionFinished() {
    Layer_Base::onEntryTransitionFinished();
    // The stored step is loaded only now, so its own screen changes do not start during the entry
    // transition.
    parseGameActionsData();
    displayCurrentGameStepAndPrepareNextStep();
}

void Layer_GamePlay::onStageExit() {
    // The home screen of a jump cut short would stay in the root scene, swallowing every touch.
    removeHomeScreen();
    auto& events = engine::Stage::instance().events();
    events.unlisten(replayBgmListener);
    events.unlisten(changeUserNameListener);
    events.unlisten(accessOptionsListener);
    // The destructor unlistens the same three ids again; zeroing them keeps it from using ids
    // already given up.
    accessOptionsListener = 0;
    replayBgmListener = 0;
    changeUserNameListener = 0;
    story_pace::stop();  // a toggled skip or auto ends with the story it ran on
    Layer_Base::onStageExit();
}
