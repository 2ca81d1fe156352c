// The name-change dialog: layout, editing, confirming and storing the name.
#include "game/screens/Layer_ChangeName.h"

#include "engine/core/stage.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/services/device.h"
#include "engine/widgets/image_button.h"
#include "game/base/ButtonPulse.h"
#include "game/base/GameWords.h"
#include "game/base/NodeEdges.h"
#include "game/screens/PauseDialogFrame.h"
#include "game/state/GameController.h"

namespace {

// Builds both faces of the dialog at once, the editing one and the confirming one, and switches
// between them by visibility alone. The typed text stays in the text box throughout, which is why
// going back from the question loses nothing. Deciding checks for an empty name and turns to the
// question; agreeing stores the name, announces it and removes the dialog. The placeholder is a
// label of its own inside the box, kept in step by refreshPlaceholder.
constexpr const char* kTitle = "主人公の名前を変更";
constexpr const char* kLightFont = "fonts/NotoSerifJP-Light.otf";
constexpr const char* kQuestion = "この名前で本当によろしいですか？";
constexpr const char* kNote = "設定画面でいつでも変更することができます。";
constexpr float kBoxFontSize = 36;
constexpr float kQuestionFontSize = 30;
constexpr float kNoteFontSize = 26;
constexpr engine::Color4 kBoxTextColor{0, 0, 0, 255};
constexpr engine::Color4 kPlaceholderColor{150, 150, 150, 255};
// The confirmation's texts stand on the light plate.
constexpr engine::Color4 kPlateTextColor{60, 44, 28, 255};

}  // namespace

Layer_ChangeName* Layer_ChangeName::create() {
    return createScreen<Layer_ChangeName>();
}

void Layer_ChangeName::constructLayout() {
    Layer_Base::constructLayout();
    const pause_dialog::Frame frame =
        pause_dialog::buildFrame(this, kTitle, [this](engine::Node* s) { onClickCloseMenu(s); });
    const float cx = screenOrigin.x + screenSize.width / 2;
    const float plateBottom = bottomEdge(frame.plate);
    const float plateMiddle = frame.plate->position().y;

    decideButton = pause_dialog::addButton(this, "btn_yellow_small.png", "決定",
                                           [this](engine::Node* s) { onClickChangeNameMenu(s); });
    decideButton->setPosition(cx, 0);
    // The row is stacked upwards by edges, so each piece needs the one below it placed first. With
    // the plate's bottom at 200 the button starts at 250; if it is 80 high, the box starts at 330
    // + 50 = 380.
    placeBottomEdge(decideButton, plateBottom + 50);

    nameEditBox = engine::TextField::create({}, "bg_editbox.png");
    nameEditBox->setFont(kLightFont, kBoxFontSize);
    nameEditBox->setTextColor(kBoxTextColor);
    nameEditBox->setReturnKey(engine::ReturnKey::Done);
    nameEditBox->setMaxLength(kMaxNameLength);
    nameEditBox->setAlignment(engine::TextAlign::Center);
    // The box opens with the stored name, so confirming without typing stores the same name again.
    nameEditBox->setText(GameController::getInstance().getUserName());
    nameEditBox->setDelegate(this);
    nameEditBox->setPosition(cx, 0);
    addChild(nameEditBox, kZButtons);
    placeBottomEdge(nameEditBox, topEdge(decideButton) + 50);

    auto* placeholder = engine::Label::create(kPlaceholder, kLightFont, kBoxFontSize);
    placeholder->setTextColor(kPlaceholderColor);
    const engine::Size box = nameEditBox->contentSize();
    // The placeholder is a child of the box, so its position is in the box's own coordinates: half
    // the width and height is the middle.
    placeholder->setPosition(box.width / 2, box.height / 2);
    nameEditBox->addChild(placeholder, 1, kTagPlaceholder);
    // Sets the first state here, since a stored name may already fill the box.
    refreshPlaceholder();
    // The input method's composition (kana before conversion) is no change of the text: the
    // placeholder also steps aside for it, looked at every frame.
    every("name_placeholder", 0, [this](float) { refreshPlaceholder(); });

    confirmNoteLabel = engine::Label::create(game_words::word(kNote), kLightFont, kNoteFontSize);
    confirmNoteLabel->setTextColor(kPlateTextColor);
    confirmNoteLabel->setPosition(cx, 0);
    addChild(confirmNoteLabel, kZConfirmText);
    // The note stands on the plate's middle line and the question 10 above the note's top, so the
    // note has to be placed first.
    placeBottomEdge(confirmNoteLabel, plateMiddle);
    confirmQuestionLabel = engine::Label::create(game_words::word(kQuestion), kLightFont, kQuestionFontSize);
    confirmQuestionLabel->setTextColor(kPlateTextColor);
    confirmQuestionLabel->setPosition(cx, 0);
    addChild(confirmQuestionLabel, kZConfirmText);
    placeBottomEdge(confirmQuestionLabel, topEdge(confirmNoteLabel) + 10);

    yesButton = pause_dialog::addButton(this, "btn_yellow_small.png", "はい",
                                        [this](engine::Node* s) { onClickOkMenu(s); });
    // Yes starts 10 right of the centre and no ends 10 left of it, a gap of 20. Both take the
    // decide button's height, because they stand in for it while confirming.
    placeLeftEdge(yesButton, cx + 10);
    yesButton->setPosition(yesButton->position().x, decideButton->position().y);
    noButton = pause_dialog::addButton(this, "btn_blue_small.png", "いいえ",
                                       [this](engine::Node* s) { onClickCancelMenu(s); });
    placeRightEdge(noButton, cx - 10);
    noButton->setPosition(noButton->position().x, decideButton->position().y);

    // The casts give the list one element type, as labels and buttons are different classes. The
    // dialog starts in its editing face, so the confirming pieces are hidden.
    for (engine::Node* hidden : {static_cast<engine::Node*>(confirmNoteLabel),
                                 static_cast<engine::Node*>(confirmQuestionLabel),
                                 static_cast<engine::Node*>(yesButton),
                                 static_cast<engine::Node*>(noButton)}) {
        hidden->setVisible(false);
    }
}

// The one switch between the two faces: a piece added to either face has to be set here too, and
// hidden in constructLayout if it belongs to the question.
void Layer_ChangeName::showConfirmation(bool confirming) {
    nameEditBox->setVisible(!confirming);
    decideButton->setVisible(!confirming);
    confirmQuestionLabel->setVisible(confirming);
    confirmNoteLabel->setVisible(confirming);
    yesButton->setVisible(confirming);
    noButton->setVisible(confirming);
}

void Layer_ChangeName::refreshPlaceholder() {
    if (engine::Node* placeholder = nameEditBox->findChild(kTagPlaceholder)) {
        // Both must be empty: while kana are being composed text() can still be empty, and the
        // placeholder would otherwise show through them.
        placeholder->setVisible(nameEditBox->text().empty() &&
                                nameEditBox->composition().empty());
    }
}

// --- handlers --------------------------------------------------------------------------------

void Layer_ChangeName::onClickChangeNameMenu(engine::Node* /*sender*/) {
    // An empty name stops here with the editing face still up, so the question is not reached
    // without a name.
    if (nameEditBox->text().empty()) {
        engine::Device::instance().showMessageBox(game_words::word(kEmptyNameMessage), game_words::word(kEmptyNameTitle));
        return;
    }
    // The hidden box takes no more typing while the name is being confirmed.
    nameEditBox->endEditing();
    showConfirmation(true);
    runButtonPulse(yesButton);
    runButtonPulse(noButton);
}

void Layer_ChangeName::onClickOkMenu(engine::Node* /*sender*/) {
    // Stored before the event is posted, because the event carries no name and a listener has to
    // find the new one already in place. The hidden box still holds the text that was confirmed.
    GameController::getInstance().setUserName(nameEditBox->text());
    engine::Stage::instance().events().post(kEventChangeUserName);
    // Removal comes last, so no member is used after the dialog has left its parent.
    removeFromParent();
}

void Layer_ChangeName::onClickCancelMenu(engine::Node* /*sender*/) {
    // Neither the stored name nor the box's text is touched, so editing resumes where it stopped.
    showConfirmation(false);
}

void Layer_ChangeName::onClickCloseMenu(engine::Node* /*sender*/) {
    // Nothing is stored or posted, so whatever was typed goes with the dialog.
    removeFromParent();
}

// --- text box --------------------------------------------------------------------------------

void Layer_ChangeName::editingBegan(engine::TextField* /*field*/) {}

void Layer_ChangeName::textChanged(engine::TextField* /*field*/, const std::string& /*text*/) {
    refreshPlaceholder();
}

// Enter (a keyboard's Done) in the box presses 決定.
void Layer_ChangeName::returnPressed(engine::TextField* /*field*/) {
    // The decide button's visibility tells which face is up, so Enter does nothing while the
    // question is shown.
    if (decideButton->isVisible()) onClickChangeNameMenu(decideButton);
}

void Layer_ChangeName::editingEnded(engine::TextField* /*field*/) {}
