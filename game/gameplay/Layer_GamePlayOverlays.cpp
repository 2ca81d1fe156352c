// Layer_GamePlay's overlays: the veil and picture layers, the hand-offs to the phone apps, the
// dictionary unlock and the handlers of the stage's menu buttons.
//
// The phone apps, the chat notification, the timeline jump and the animations are separate
// screens; until they are part of the game these steps only clear what they would replace (the veil, tag 104, and the app layer, tag 103), so the story passes them
// by their conditions.
#include <string>

#include "engine/core/action.h"
#include "engine/widgets/image_button.h"
#include "game/base/SoundController.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Log.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/screens/Layer_Dictionary.h"
#include "game/screens/Layer_PauseGame.h"
#include "game/state/GameController.h"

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
    removeMaskAndAppLayer();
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
