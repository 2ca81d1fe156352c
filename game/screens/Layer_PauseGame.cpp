// The pause menu.
#include "game/screens/Layer_PauseGame.h"

#include "engine/services/device.h"
#include "engine/widgets/image_button.h"
#include "game/base/GameWords.h"
#include "game/base/HandOver.h"
#include "game/screens/PauseDialogFrame.h"
#include "game/state/GameController.h"


// Puts three buttons on the common pause-dialog frame and turns each tap into the menu's removal
// or its replacement by another dialog. The frame is built first because the row is measured from
// its plate, and the settings button is placed before its neighbours because they take their
// height and distance from it. The handlers keep no state of their own; only the dictionary's
// checks something, the number of terms, before it hands over.
Layer_PauseGame* Layer_PauseGame::create() {
    return createScreen<Layer_PauseGame>();
}

// The three buttons stand in a row whose top edge lies on the plate's middle line: settings in
// the middle, quit to its left, the dictionary to its right, 20 points apart.
void Layer_PauseGame::constructLayout() {
    Layer_Base::constructLayout();
    const pause_dialog::Frame frame =
        pause_dialog::buildFrame(this, kTitle, [this](engine::Node* s) { onClickCloseMenu(s); });
    plate_ = frame.plate;
    close_ = frame.close;

    setting_ = pause_dialog::addButton(this, kSettingFrame, kSettingCaption,
                                       [this](engine::Node* s) { onClickSettingMenu(s); });
    quit_ = pause_dialog::addButton(this, kQuitFrame, kQuitCaption,
                                    [this](engine::Node* s) { onClickStopGamePlayMenu(s); });
    dictionary_ = pause_dialog::addButton(this, kDictionaryFrame, kDictionaryCaption,
                                          [this](engine::Node* s) { onClickDictionaryMenu(s); });

    const engine::Vec2 centre = plate_->position();
    const engine::Size s = setting_->contentSize();
    setting_->setPosition(centre.x, centre.y - s.height / 2);
    const float y = setting_->position().y;
    // With the plate's centre at x 320, a settings button 120 wide and a quit button 100 wide,
    // quit stands at 320 - 60 - 50 - 20 = 190.
    quit_->setPosition(centre.x - s.width / 2 - quit_->contentSize().width / 2 - kButtonGap, y);
    dictionary_->setPosition(
        centre.x + s.width / 2 + dictionary_->contentSize().width / 2 + kButtonGap, y);
}

void Layer_PauseGame::onClickCloseMenu(engine::Node* /*sender*/) {
    removeFromParent();
}

void Layer_PauseGame::onClickSettingMenu(engine::Node* /*sender*/) {
    hand_over::replaceDialog(*this, hand_over::Overlay::Settings);
}

void Layer_PauseGame::onClickStopGamePlayMenu(engine::Node* /*sender*/) {
    hand_over::replaceDialog(*this, hand_over::Overlay::QuitConfirmation);
}

void Layer_PauseGame::onClickDictionaryMenu(engine::Node* /*sender*/) {
    // With no term unlocked, the player gets a message and the menu stays open, so an empty
    // dictionary is not opened from here.
    if (GameController::getInstance().getNumberDictionaryActivated() < 1) {
        engine::Device::instance().showMessageBox(game_words::word(kNoDictionaryMessage), "");
        return;
    }
    hand_over::replaceDialog(*this, hand_over::Overlay::Dictionary);
}
