// Layer_Mask: the veil, its text, its picture and its menu buttons.
#include "game/gameplay/Layer_Mask.h"

#include <algorithm>
#include <utility>

#include "engine/core/action.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "game/base/ButtonPulse.h"
#include "game/base/GameWords.h"
#include "game/base/HandOver.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/base/Utils.h"
#include "game/state/AccessSettings.h"
#include "game/state/GameController.h"

namespace {

constexpr const char* kHeroPlaceholder = "ヒカル";
constexpr const char* kCaptionFont = "fonts/NotoSerifJP-Black.otf";
constexpr float kCaptionFontSize = 26;
constexpr const char* kTextFont = "fonts/NotoSerifJP-Light.otf";
constexpr float kTextFontSize = 30;
constexpr float kTextLineHeight = 64;
constexpr float kTextSideMargin = 20;  // on each side of the phone screen
// A soft dark halo under the light text: the coloured veils, and the see-through ones over a
// light background, are too light for white letters alone.
constexpr engine::Color4 kTextHalo{24, 16, 12, 150};
constexpr float kTextHaloRadius = 3;
// High contrast: the white letters on a solid black halo, whatever the veil's colour.
constexpr engine::Color4 kHighContrastHalo{0, 0, 0, 255};
constexpr float kHighContrastHaloRadius = 5;
// A larger text keeps this far from the buttons and the screen's top edge.
constexpr float kTextFitMargin = 20;
constexpr float kTextFitStep = 0.05f;

// How a kind of step veils the stage.
struct VeilLook {
    engine::Color3 color{0, 0, 0};
    uint8_t opacity = 255;
    bool letterByLetter = true;
};

constexpr engine::Color3 kPink{227, 114, 166};
constexpr engine::Color3 kOrange{217, 130, 54};
constexpr engine::Color3 kBlue{65, 143, 172};
constexpr engine::Color3 kGreen{76, 134, 98};
constexpr engine::Color3 kPurple{89, 60, 105};

// The veil of every kind but the picture, which has its own rule. Kinds without a colour of their
// own (the plain narration veil among them) get an opaque black veil and the letter-by-letter
// text.
VeilLook veilLookOf(ActionId kind) {
    const uint8_t seeThrough = Layer_Mask::kSeeThroughOpacity;
    switch (kind) {
        case ActionId::MaskText:
            return {{0, 0, 0}, seeThrough, false};
        case ActionId::MaskNarrationPink:
            return {kPink, 255, true};
        case ActionId::MaskNarrationOrange:
            return {kOrange, 255, true};
        case ActionId::MaskNarrationBlue:
            return {kBlue, 255, true};
        case ActionId::MaskNarrationGreen:
            return {kGreen, 255, true};
        case ActionId::MaskNarrationPurple:
            return {kPurple, 255, true};
        case ActionId::MaskTextPink:
            return {kPink, seeThrough, false};
        case ActionId::MaskTextOrange:
            return {kOrange, seeThrough, false};
        case ActionId::MaskTextBlue:
            return {kBlue, seeThrough, false};
        case ActionId::MaskTextGreen:
            return {kGreen, seeThrough, false};
        case ActionId::MaskTextPurple:
            return {kPurple, seeThrough, false};
        default:
            return {};
    }
}

}  // namespace

Layer_Mask* Layer_Mask::create(const std::string& text, ActionId kind,
                               const std::string& pictureName, Callback onTextShown) {
    return engine::createAutoreleased<Layer_Mask>(text, kind, pictureName, std::move(onTextShown));
}

bool Layer_Mask::init(const std::string& text, ActionId kind, const std::string& picture,
                      Callback onShown) {
    maskText = text;
    pictureName = picture;
    onTextShown = std::move(onShown);
    maskKind = kind;
    return Layer_Base::init();
}

void Layer_Mask::constructLayout() {
    Layer_Base::constructLayout();
    screenCover->setVisible(true);

    engine::ImageButton* pause =
        addMenuButton("bg_btn_pause.png", "icon_sub_stop.png", game_words::word("一時停止"), kTagPauseButton);
    pause->onClick([this](engine::Node* sender) { onClickPauseMenu(sender); });
    const float banner = Utils::getBannerAdHeight();
    pause->setPosition(screenOrigin.x + pause->contentSize().width,
                       screenOrigin.y + banner + pause->contentSize().height / 2 + 10);

    engine::ImageButton* log =
        addMenuButton("bg_btn_log.png", "icon_sub_log.png", game_words::word("ログ"), kTagLogButton);
    log->onClick([this](engine::Node* sender) { onClickLogMenu(sender); });
    log->setPosition(
        pause->position().x + pause->contentSize().width / 2 + log->contentSize().width / 2 + 50,
        pause->position().y);

    addTextLabel();

    if (maskKind == ActionId::ShowPicture) {
        showPicture();
        return;
    }
    const VeilLook look = veilLookOf(maskKind);
    screenCover->setColor(look.color);
    screenCover->setOpacity(look.opacity);
    if (look.letterByLetter) startTextEffect();
}

engine::ImageButton* Layer_Mask::addMenuButton(const std::string& image, const std::string& icon,
                                               const std::string& caption, int tag) {
    engine::ImageButton* button = engine::ImageButton::create(image);
    engine::Sprite* iconPicture = spriteOrEmpty(icon);
    iconPicture->setPosition(10, button->contentSize().height / 2);
    button->addChild(iconPicture);
    engine::Label* title = engine::Label::create(caption, kCaptionFont, kCaptionFontSize);
    title->setPosition(iconPicture->position().x + iconPicture->contentSize().width / 2 +
                           title->contentSize().width / 2 + 10,
                       iconPicture->position().y);
    button->addChild(title);
    addChild(button, kZButtons, tag);
    runButtonPulse(button);
    return button;
}

void Layer_Mask::addTextLabel() {
    const std::string shown = Utils::replaceAllInString(
        maskText, kHeroPlaceholder, GameController::getInstance().getUserName());
    textLabel_ = engine::Label::create(shown, kTextFont, kTextFontSize,
                                       screenSize.width - 2 * kTextSideMargin);
    textLabel_->setPosition(
        screenOrigin.x + screenSize.width / 2,
        screenOrigin.y + screenSize.height / 2 + Utils::getBannerAdHeight() / 2);
    addChild(textLabel_, kZText);
    applyTextOptions();
}

// The text at the player's size, stepped down towards 100 % while it would not fit between the
// menu buttons and the top of the phone screen (at 100 % it stays as it is); its halo solid
// black under the high-contrast option. The text is re-laid, so a running reveal is completed
// first.
void Layer_Mask::applyTextOptions() {
    if (textLabel_ == nullptr) return;
    if (Utils::getInstance().isRevealing(textLabel_)) Utils::getInstance().stopActionText();

    const float centreY = textLabel_->position().y;
    const engine::Node* pause = findChild(kTagPauseButton);
    const float buttonsTop = pause->position().y + pause->contentSize().height / 2;
    const float screenTop = screenOrigin.y + screenSize.height;
    const float room =
        2 * std::min(centreY - buttonsTop, screenTop - centreY) - 2 * kTextFitMargin;
    for (float scale = access_options::textScale();; scale -= kTextFitStep) {
        scale = std::max(scale, 1.0f);
        if (textLabel_->fontSize() != kTextFontSize * scale)
            textLabel_->setFont(kTextFont, kTextFontSize * scale);
        textLabel_->setLineHeight(kTextLineHeight * scale);
        if (scale <= 1.0f || textLabel_->contentSize().height <= room) break;
    }

    if (access_options::highContrast()) {
        textLabel_->setShadow(kHighContrastHalo, kHighContrastHaloRadius);
    } else {
        textLabel_->setShadow(kTextHalo, kTextHaloRadius);
    }
}

void Layer_Mask::showPicture() {
    for (int tag : {kTagPauseButton, kTagLogButton}) findChild(tag)->setVisible(false);
    textLabel_->setVisible(false);
    if (pictureName.empty()) return;  // an opaque black veil

    screenCover->setVisible(false);
    if (phoneScreenSprite->setFrame(pictureName + ".png")) {
        phoneScreenSprite->setVisible(true);
    } else {
        textLabel_->setText(game_words::word(kMissingPictureText));
        textLabel_->setVisible(true);
    }
}

// The letter-by-letter reveal, ending in onTextShown. An empty text is not revealed at all, so
// its call-back runs here at once: a choice waits on it for its buttons.
void Layer_Mask::startTextEffect() {
    if (textLabel_->text().empty()) {
        Callback shown = std::move(onTextShown);
        onTextShown = nullptr;
        if (shown) shown();
        return;
    }
    Utils::getInstance().runActionText(textLabel_, onTextShown);
}

void Layer_Mask::onClickPauseMenu(engine::Node* /*sender*/) {
    engine::Node* story = parent();
    if (story == nullptr) return;
    hand_over::openOver(*story, hand_over::Overlay::PauseMenu, kZMenuInParent);
}

void Layer_Mask::onClickLogMenu(engine::Node* /*sender*/) {
    engine::Node* story = parent();
    if (story == nullptr) return;
    GameController& game = GameController::getInstance();
    if (game.getCurrentGameStepInScene(game.getCurrentGameScene()) == 0) return;
    hand_over::openOver(*story, hand_over::Overlay::Backlog, kZMenuInParent);
}
