// The frame shared by the pause menu and the quit confirmation.
#include "game/screens/PauseDialogFrame.h"

#include "engine/core/action.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "game/base/ButtonPulse.h"
#include "game/base/GameWords.h"
#include "game/base/Layer_Base.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/state/AccessSettings.h"

namespace pause_dialog {
namespace {

// The plate stands on the story's stage: dark text reads on its light paper.
constexpr engine::Color4 kTextColor{60, 44, 28, 255};

}  // namespace

// Puts the common parts on the dialog, back to front, and returns them in a Frame so the caller
// can add its own content around them. The dialog takes every touch from the start, before the
// dimming has finished.
Frame buildFrame(Layer_Base* dialog, const std::string& titleText, ClickHandler onClose) {
    dialog->swallowEveryTouch();
    Frame frame;

    frame.dim = engine::ColorLayer::create({0, 0, 0, 255});
    // The layer is created opaque, so it is cleared first; otherwise the fade would start from
    // full black.
    frame.dim->setOpacity(0);
    frame.dim->startAction(engine::act::fadeTo(access_options::fadeSeconds(kDimSeconds), kDimOpacity));
    dialog->addChild(frame.dim, kZDim);

    const engine::Vec2 origin = dialog->screenOrigin;
    const engine::Size size = dialog->screenSize;
    frame.plate = spriteOrEmpty(kPlateFrame);
    frame.plate->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    dialog->addChild(frame.plate, kZPlate);
    const engine::Size plate = frame.plate->contentSize();

    // The title is a child of the plate and is placed in the plate's coordinates, whereas the
    // close button below belongs to the dialog.
    frame.title = engine::Label::create(game_words::word(titleText), kFont, kFontSize);
    frame.title->setTextColor(kTextColor);
    frame.title->setPosition(
        plate.width / 2, plate.height - frame.title->contentSize().height / 2 - kTitleTopMargin);
    frame.plate->addChild(frame.title);

    frame.close = engine::ImageButton::create(kCloseFrame);
    frame.close->onClick(std::move(onClose));
    const engine::Size close = frame.close->contentSize();
    // For a plate of 500 by 400 centred at (320, 480) and a button of 60 by 60 this gives (540,
    // 710): right edges flush at 570, the button standing on the plate's top edge at 680.
    frame.close->setPosition(frame.plate->position().x + plate.width / 2 - close.width / 2,
                             frame.plate->position().y + plate.height / 2 + close.height / 2);
    dialog->addChild(frame.close, kZButtons);
    runButtonPulse(frame.close);
    return frame;
}

// Leaves the button without a position: the caller has to place it through the returned pointer.
engine::ImageButton* addButton(Layer_Base* dialog, const std::string& frame,
                               const std::string& caption, ClickHandler onClick) {
    auto* button = engine::ImageButton::create(frame);
    button->setTitle(game_words::word(caption), kFont, kFontSize);
    if (engine::Label* label = button->titleLabel()) label->setAlignment(engine::TextAlign::Center);
    button->onClick(std::move(onClick));
    dialog->addChild(button, kZButtons);
    runButtonPulse(button);
    return button;
}

}  // namespace pause_dialog
