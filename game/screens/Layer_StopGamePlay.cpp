// The quit confirmation.
#include "game/screens/Layer_StopGamePlay.h"

#include "engine/render/label.h"
#include "engine/widgets/image_button.h"
#include "game/base/GameWords.h"
#include "game/base/HandOver.h"
#include "game/screens/PauseDialogFrame.h"

namespace {

constexpr engine::Color4 kMessageColor{60, 44, 28, 255};

}  // namespace

Layer_StopGamePlay* Layer_StopGamePlay::create() {
    return createScreen<Layer_StopGamePlay>();
}

// The message stands on the plate's middle line; "はい" and "いいえ" stand 40 points below it,
// 10 points right and left of the plate's centre.
void Layer_StopGamePlay::constructLayout() {
    Layer_Base::constructLayout();
    const pause_dialog::Frame frame =
        pause_dialog::buildFrame(this, kTitle, [this](engine::Node* s) { onClickCloseMenu(s); });
    plate_ = frame.plate;
    close_ = frame.close;
    const engine::Vec2 centre = plate_->position();

    message_ = engine::Label::create(game_words::word(kMessage), pause_dialog::kMessageFont, pause_dialog::kFontSize);
    message_->setAlignment(engine::TextAlign::Center);
    message_->setTextColor(kMessageColor);
    message_->setPosition(centre.x, centre.y + message_->contentSize().height / 2);
    addChild(message_, pause_dialog::kZMessage);

    yes_ = pause_dialog::addButton(this, kYesFrame, kYesCaption,
                                   [this](engine::Node* s) { onClickStopGamePlayMenu(s); });
    no_ = pause_dialog::addButton(this, kNoFrame, kNoCaption,
                                  [this](engine::Node* s) { onClickCloseMenu(s); });
    const engine::Size yes = yes_->contentSize();
    yes_->setPosition(centre.x + yes.width / 2 + kButtonHalfGap,
                      centre.y - yes.height / 2 - kButtonDrop);
    no_->setPosition(centre.x - no_->contentSize().width / 2 - kButtonHalfGap, yes_->position().y);
}

void Layer_StopGamePlay::onClickCloseMenu(engine::Node* /*sender*/) {
    removeFromParent();
}

// Over the story the story player itself goes back to the title, taking this dialog with it;
// over anything else only the dialog goes.
void Layer_StopGamePlay::onClickStopGamePlayMenu(engine::Node* /*sender*/) {
    if (hand_over::quitStoryUnder(*this)) return;
    removeFromParent();
}
