// Layer_GamePlay's overlays: the veil and picture layers, the hand-offs to the phone apps, the
// dictionary unlock and the handlers of the stage's menu buttons.
//
// The chat app, the chat notification and the animations are separate screens; until they are
// part of the game these steps only clear what they would replace (the veil, tag 104, and the
// app layer, tag 103), so the story passes them
// by their conditions.
#include <string>

#include "engine/core/action.h"
#include "engine/widgets/image_button.h"
#include "game/base/SoundController.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Log.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/gameplay/StepText.h"
#include "game/phone/Layer_ListTwitterTweet.h"
#include "game/phone/Layer_SelectApp.h"
#include "game/screens/Layer_Dictionary.h"
#include "game/screens/Layer_PauseGame.h"
#include "game/state/GameController.h"

namespace act = engine::act;

namespace {

// The timeline jump: the story shrinks, holds while the home screen shows, and grows back.
constexpr double kJumpShrinkSeconds = 0.3;
constexpr double kJumpHoldSeconds = 1.0;
constexpr double kJumpGrowSeconds = 0.3;
constexpr int kZHomeScreenInRoot = 1;
constexpr float kHomeStartScale = 1.2f;
constexpr double kHomeSettleSeconds = 0.5;
constexpr int kJumpActionTag = 118;

// Moves a node's anchor without moving what it shows: the jump scales the story and the home
// screen about the middle of the view, and puts the story's anchor back at its corner after.
void moveAnchorInPlace(engine::Node& node, engine::Vec2 anchor) {
    const engine::Vec2 was = node.anchorPoint();
    const engine::Size size = node.contentSize();
    node.setAnchorPoint(anchor);
    node.setPosition(node.position() +
                     engine::Vec2{(anchor.x - was.x) * size.width * node.scaleX(),
                                  (anchor.y - was.y) * size.height * node.scaleY()});
}
void anchorAtCentre(engine::Node& node) {
    moveAnchorInPlace(node, {0.5f, 0.5f});
}
void anchorAtCorner(engine::Node& node) {
    moveAnchorInPlace(node, {0, 0});
}

}  // namespace

void Layer_GamePlay::removeMaskAndAppLayer() {
    removeChildByTag(kTagMask);
    removeChildByTag(kTagAppLayer);
}

// --- veils -----------------------------------------------------------------------------------

void Layer_GamePlay::addLayerMask(ActionId kind, const std::string& pictureName,
                                  Callback onTextShown) {
    const std::string text = currentAction ? currentAction->getText() : std::string();
    if (kind == ActionId::ShowPicture) {
        startChange([this, text, pictureName, onTextShown] {
            removeMaskAndAppLayer();
            if (auto* mask =
                    Layer_Mask::create(text, ActionId::ShowPicture, pictureName, onTextShown)) {
                addChild(mask, kZAppLayer, kTagAppLayer);
            }
        });
        return;
    }
    removeChildByTag(kTagMask);
    if (auto* mask = Layer_Mask::create(text, kind, pictureName, onTextShown)) {
        addChild(mask, kZMask, kTagMask);
    }
}

// --- phone apps ------------------------------------------------------------------------------

void Layer_GamePlay::addLayerLineMessage(ActionId kind, int /*messageId*/) {
    if (kind == ActionId::OpenChat) {
        // The conversation opens at the black midpoint of a screen change.
        startChange([this] { removeMaskAndAppLayer(); });
        return;
    }
    // An arriving message replaces whatever app layer is open (no conversation is kept yet).
    removeMaskAndAppLayer();
}

void Layer_GamePlay::showLineNotification(GameAction* /*step*/) {
    if (lineNotification != nullptr) {
        removeChild(lineNotification);
        lineNotification = nullptr;
    }
}

void Layer_GamePlay::goToTwitter(GameAction* step) {
    if (step == nullptr) return;
    const ActionId kind = step->getActionId();
    if (kind != ActionId::OpenTimelineWithSplash && kind != ActionId::OpenTimeline) return;
    const TimelineRows rows = timelineRowsOf(step->getText());

    // A jump still running (a timeline step passed at once) is cut short for the new one.
    if (engine::Action* running = findAction(kJumpActionTag)) {
        stopAction(running);
        setScale(1);
        anchorAtCorner(*this);
    }
    // The story shrinks away over the home screen, the timeline opens inside it, and it grows
    // back; taps and further steps wait until it is whole again.
    isChangingLayer = true;
    if (engine::Node* root = parent()) {
        root->removeChildByTag(kTagHomeScreen);
        if (Layer_SelectApp* home = Layer_SelectApp::create()) {
            anchorAtCentre(*home);
            home->setScale(kHomeStartScale);
            root->addChild(home, kZHomeScreenInRoot, kTagHomeScreen);
            home->startAction(act::scaleTo(kHomeSettleSeconds, 1));
        }
    }
    anchorAtCentre(*this);
    engine::Action* jump = act::chain(
        {act::scaleTo(kJumpShrinkSeconds, 0), act::delay(kJumpHoldSeconds),
         act::call([this, kind, rows] {
             removeMaskAndAppLayer();
             auto* timeline = Layer_ListTwitterTweet::create(kind, rows.first, rows.last);
             if (timeline == nullptr) return;
             addChild(timeline, kZAppLayer, kTagAppLayer);
             timeline->handleAnimateSplashScreen();
         }),
         act::scaleTo(kJumpGrowSeconds, 1), act::call([this] {
             anchorAtCorner(*this);
             if (parent() != nullptr) parent()->removeChildByTag(kTagHomeScreen);
             isChangingLayer = false;
         })});
    jump->setTag(kJumpActionTag);
    startAction(jump);
}

void Layer_GamePlay::displayGif(const std::string& /*name*/) {}

// --- dictionary ------------------------------------------------------------------------------

void Layer_GamePlay::activateDictionary(GameAction* step) {
    if (step == nullptr) return;
    const std::string term = step->getDictionaryWord();
    if (term.empty()) return;
    auto& game = GameController::getInstance();
    if (game.getListDictionary().find(term) != std::string::npos) return;

    SoundController::getInstance().playDictionarySound();
    {
        auto commit = game.batch();
        game.setNumberDictionaryActivated(game.getNumberDictionaryActivated() + 1);
        game.addDictionaryToList(term);
    }
    if (dictionaryButton == nullptr) return;
    const float width = dictionaryButton->contentSize().width;
    const float y = dictionaryButton->position().y;
    dictionaryButton->setVisible(true);
    dictionaryButton->stopActions();
    dictionaryButton->setPosition(screenOrigin.x + screenSize.width + width / 2, y);
    dictionaryButton->startAction(engine::act::chain(
        {engine::act::moveTo(0.3, {screenOrigin.x + screenSize.width - width / 2 - 20, y}),
         engine::act::delay(3.0), engine::act::hide()}));
}

// --- menu buttons ----------------------------------------------------------------------------

void Layer_GamePlay::openLayerDictionary(engine::Node* /*sender*/) {
    if (findChild(kTagAppLayer) != nullptr || findChild(kTagMask) != nullptr) return;
    if (auto* dictionary = createScreen<Layer_Dictionary>()) addChild(dictionary, kZDictionary);
}

void Layer_GamePlay::onClickPauseMenu(engine::Node* /*sender*/) {
    if (findChild(kTagAppLayer) != nullptr || findChild(kTagMask) != nullptr) return;
    if (auto* menu = Layer_PauseGame::create()) addChild(menu, kZOverlay);
}

void Layer_GamePlay::onClickLogMenu(engine::Node* /*sender*/) {
    if (findChild(kTagAppLayer) != nullptr || findChild(kTagMask) != nullptr) return;
    auto& game = GameController::getInstance();
    if (game.getCurrentGameStepInScene(game.getCurrentGameScene()) == 0) return;
    if (auto* backlog = Layer_Log::create()) addChild(backlog, kZOverlay);
}
