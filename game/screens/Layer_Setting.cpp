// The settings screen: layout, the three gauges, vibration, and the name, terms and privacy
// buttons.
#include "game/screens/Layer_Setting.h"

#include <algorithm>

#include "engine/core/stage.h"
#include "engine/core/touch.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/nine_slice_sprite.h"
#include "engine/render/sprite.h"
#include "engine/services/device.h"
#include "engine/widgets/image_button.h"
#include "game/base/ButtonPulse.h"
#include "game/base/GameWords.h"
#include "game/base/HandOver.h"
#include "game/base/NodeEdges.h"
#include "game/base/SoundController.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/base/Utils.h"
#include "game/screens/BackButton.h"
#include "game/screens/Layer_Accessibility.h"  // the page's title names the way to it
#include "game/screens/PackLink.h"
#include "game/state/GameController.h"

namespace {

// Builds the settings from the top down, each section hanging from the lower edge of the one
// before, and turns drags and presses into stored values. GaugeScale converts both ways:
// constructLayout turns stored values into pointer positions, and releaseGauge turns a position
// back into a value. One touch listener serves the three gauges, with draggedGaugePoint and
// draggingTouch_ marking the drag under way. The vibration buttons store at once, and the
// remaining buttons open links or other screens.
constexpr engine::Color4 kWhite{255, 255, 255, 255};
constexpr engine::Color4 kGray{150, 150, 150, 255};
constexpr float kSectionFontSize = 50;
constexpr float kVibrationFontSize = 40;
constexpr float kRowFontSize = 40;
constexpr float kLinkFontSize = 36;
constexpr float kMargin = 30;
constexpr float kLineHeight = 3;
constexpr float kBarHeight = 4;
// Negative, to draw the two lines of the privacy caption closer together than the font would.
constexpr float kPrivacyLineSpacing = -15;

// Takes the caption through game_words and adds the label to its parent; the position is left to
// the caller.
engine::Label* addLabel(engine::Node* parent, const char* text, const char* font, float size) {
    auto* label = engine::Label::create(game_words::word(text), font, size);
    parent->addChild(label, Layer_Setting::kZControls);
    return label;
}

}  // namespace

Layer_Setting* Layer_Setting::create() {
    return createScreen<Layer_Setting>();
}

void Layer_Setting::loadSpriteFrameCached() {
    Layer_Base::loadSpriteFrameCached();
    Utils::loadUpSpriteFrameCached(kSheet);
}

// Undoes the loading in reverse order, with the own sheet before the base's.
void Layer_Setting::removeSpriteFrameCached() {
    Utils::removeSpriteFrameCached(kSheet);
    Layer_Base::removeSpriteFrameCached();
}

// --- layout ----------------------------------------------------------------------------------

void Layer_Setting::constructLayout() {
    Layer_Base::constructLayout();
    SoundController::getInstance().playMainSound();
    phoneScreenSprite->setVisible(true);

    const float left = screenOrigin.x;
    const float top = screenOrigin.y + screenSize.height;
    const float cx = left + screenSize.width / 2;

    // Made first, since the title takes its height and the first section hangs from its lower
    // edge.
    engine::ImageButton* back = addBackButton(
        *this, left, top, kZControls, [this](engine::Node* s) { onClickBackMenu(s); });

    engine::Label* title = addLabel(this, "設定", kBlackFont, kSectionFontSize);
    title->setPosition(cx, back->position().y);

    engine::Sprite* header = spriteOrEmpty("icon_header_config.png");
    addChild(header, kZControls);
    placeRightEdge(header, left + screenSize.width - 20);
    placeTopEdge(header, top - 20);

    // Set before any section or gauge row is added, because both read it for their left edge.
    rowTextLeft_ = left + kMargin;
    const float soundLine = addSection("サウンド", kSectionFontSize, bottomEdge(back) - 20);
    // This row passes no row to align with and so sets the icon columns; the other two are given
    // `bgm`.
    const Row bgm = addGaugeRow("BGM", soundLine - 30, "icon_sound_mute.png", "icon_sound.png",
                                nullptr);
    bgmGaugePoint = bgm.pointer;
    const Row se =
        addGaugeRow("SE", bgm.bottom - 30, "icon_sound_mute.png", "icon_sound.png", &bgm);
    seGaugePoint = se.pointer;
    const float textLine = addSection("テキスト", kSectionFontSize, se.bottom - 50);
    addAccessibilityButton(textLine);
    const Row speed =
        addGaugeRow("速度", textLine - 30, "icon_speed_slow.png", "icon_speed_fast.png", &bgm);
    textSpeedGaugePoint = speed.pointer;

    auto& game = GameController::getInstance();
    // addGaugeRow leaves each pointer at its bar's left end. The stored values are applied only
    // now, when all rows exist: scaleOf reads limits that every row writes, and it recognises the
    // text speed by its pointer.
    bgmGaugePoint->setPosition(scaleOf(bgmGaugePoint).xFor(game.getBGMVolume()),
                               bgmGaugePoint->position().y);
    seGaugePoint->setPosition(scaleOf(seGaugePoint).xFor(game.getSEVolume()),
                              seGaugePoint->position().y);
    textSpeedGaugePoint->setPosition(scaleOf(textSpeedGaugePoint).xFor(game.getTextSpeed()),
                                     textSpeedGaugePoint->position().y);

    const float vibrationLine = addSection("バイブレーション", kVibrationFontSize, speed.bottom - 50);
    addVibrationButtons(vibrationLine - 20);
    // Comes after the vibration buttons, whose sizes and positions it builds on.
    addLinkButtons();

    auto* listener = engine::TouchHandler::create();
    // Together with onTouchBegan returning true, this keeps touches from going on to what lies
    // beneath.
    listener->setSwallows(true);
    listener->began = [this](engine::Touch& t) { return onTouchBegan(t); };
    listener->moved = [this](engine::Touch& t) { onTouchMoved(t); };
    listener->ended = [this](engine::Touch& t) { onTouchEnded(t); };
    // A touch the system takes away ends the drag where the finger was, like a lift.
    listener->cancelled = [this](engine::Touch& t) { onTouchEnded(t); };
    engine::Stage::instance().touches().attach(listener, this);
}

// A section title with its top edge at `top` and the white line under it; returns the line's
// lower edge.
float Layer_Setting::addSection(const char* text, float fontSize, float top) {
    engine::Label* label = addLabel(this, text, kBlackFont, fontSize);
    placeLeftEdge(label, rowTextLeft_);
    placeTopEdge(label, top);
    auto* line = engine::ColorLayer::create(kWhite, {screenSize.width - 2 * kMargin, kLineHeight});
    // The line is 3 thick and starts 5 below the title, leaving 2 between them: a title ending at
    // 500 has its line from 495 to 498, and 495 is returned.
    const float lineBottom = bottomEdge(label) - 5;
    line->setPosition(rowTextLeft_, lineBottom);
    addChild(line, kZLines);
    return lineBottom;
}

// The way to the accessibility page: a small button at the right end of the text section's title
// row, above its line (the bottom of the screen is the banner's).
void Layer_Setting::addAccessibilityButton(float lineBottom) {
    accessibilityButton = engine::ImageButton::createStretchable("btn_b.9.png", kAccessibilitySize);
    accessibilityButton->setTitle(game_words::word(Layer_Accessibility::kTitle), kBlackFont, kAccessibilityFontSize);
    accessibilityButton->onClick([this](engine::Node* s) { onClickAccessibility(s); });
    addChild(accessibilityButton, kZControls);
    placeRightEdge(accessibilityButton, screenOrigin.x + screenSize.width - kMargin);
    // lineBottom is the line's lower edge, so its thickness is added before the gap of 12: with
    // 495 the button's lower edge is at 510.
    placeBottomEdge(accessibilityButton, lineBottom + kLineHeight + 12);
    runButtonPulse(accessibilityButton);
}

// A gauge row: the caption, the two icons, the gray bar between them and the pointer on it.
// Rows after the first take their icons' and bar's x from the first row.
Layer_Setting::Row Layer_Setting::addGaugeRow(const char* text, float top, const char* leftIcon,
                                              const char* rightIcon, const Row* alignWith) {
    engine::Label* label = addLabel(this, text, kLightFont, kRowFontSize);
    placeLeftEdge(label, rowTextLeft_);
    placeTopEdge(label, top);
    // The caption's height on the screen serves the icons, the bar and the pointer, which keeps
    // the row on one axis.
    const float y = label->position().y;

    engine::Sprite* low = spriteOrEmpty(leftIcon);
    engine::Sprite* high = spriteOrEmpty(rightIcon);
    addChild(low, kZControls);
    addChild(high, kZControls);
    low->setPosition(0, y);
    high->setPosition(0, y);
    // Captions differ in width, so a later row placed by its own caption would have its icons out
    // of line with the rows above.
    if (alignWith != nullptr) {
        low->setPosition(alignWith->iconLeftX, y);
        high->setPosition(alignWith->iconRightX, y);
    } else {
        placeLeftEdge(low, rightEdge(label) + 20);
        placeRightEdge(high, screenOrigin.x + screenSize.width - kMargin);
    }

    const float barLeft = rightEdge(low) + 30;
    const float barRight = leftEdge(high) - 30;
    // On a very narrow screen the icons may leave no room; the length then becomes 0 instead of
    // negative.
    auto* bar = engine::ColorLayer::create(kGray, {std::max(0.0f, barRight - barLeft), kBarHeight});
    // Half the bar's height is taken off so that its middle lies on the row's axis.
    bar->setPosition(barLeft, y - kBarHeight / 2);
    addChild(bar, kZLines);

    engine::Sprite* pointer = spriteOrEmpty(kPointerFrame);
    pointer->setPosition(barLeft, y);
    addChild(pointer, kZPointers);
    const float half = pointer->contentSize().width / 2;
    // The limits are for the pointer's centre and let its picture stand out 10 past each end. For
    // a bar from 200 to 500 and a pointer 40 wide they are 210 and 490. One pair serves all gauges
    // and each row overwrites it, so the values of the last row added remain.
    gaugeMinX = barLeft + half - 10;
    gaugeMaxX = barRight - half + 10;

    return {low->position().x, high->position().x, bottomEdge(low), pointer};
}

// Builds either button of the pair; the member function passed in decides what a press does.
engine::ImageButton* Layer_Setting::makeVibrationButton(
    const char* caption, void (Layer_Setting::*handler)(engine::Node*)) {
    auto* button = engine::ImageButton::create("btn_a.png", "btn_a.png");
    button->onClick([this, handler](engine::Node* s) { (this->*handler)(s); });
    const engine::Size size = button->contentSize();
    // The highlight is a stretchable picture: drawn through its slices, without its markers.
    if (auto* highlight = engine::NineSliceSprite::create("btn_b.9.png")) {
        highlight->setPosition(size.width / 2, size.height / 2);
        // The tags are how showVibrationState finds the highlight and the caption later, and the
        // z-orders keep the caption above the highlight.
        button->addChild(highlight, 1, kTagHighlight);
    }
    auto* text = engine::Label::create(game_words::word(caption), kBlackFont, kVibrationFontSize);
    text->setPosition(size.width / 2, size.height / 2);
    button->addChild(text, 2, kTagCaption);
    addChild(button, kZControls);
    runButtonPulse(button);
    return button;
}

void Layer_Setting::addVibrationButtons(float top) {
    // The buttons stand 5 to each side of the screen's middle, which makes the gap of 10 that
    // addLinkButtons counts in.
    const float cx = screenOrigin.x + screenSize.width / 2;
    vibrationOnButton = makeVibrationButton("ON", &Layer_Setting::onClickEnableVibration);
    placeRightEdge(vibrationOnButton, cx - 5);
    placeTopEdge(vibrationOnButton, top);
    vibrationOffButton = makeVibrationButton("OFF", &Layer_Setting::onClickDisableVibration);
    placeLeftEdge(vibrationOffButton, cx + 5);
    placeTopEdge(vibrationOffButton, top);
    // Only a stored 1 counts as on; any other value lights OFF. Called last, when both buttons
    // exist.
    showVibrationState(GameController::getInstance().getVibrateState() == 1);
}

void Layer_Setting::addLinkButtons() {
    const float cx = screenOrigin.x + screenSize.width / 2;
    const float onWidth = vibrationOnButton->contentSize().width;
    const float buttonHeight = vibrationOnButton->contentSize().height;
    // Sets up everything but the position, which each button takes from those placed before it.
    auto makeButton = [this](float width, float height, const char* caption, float fontSize,
                             void (Layer_Setting::*handler)(engine::Node*)) {
        auto* button = engine::ImageButton::createStretchable("btn_b.9.png", {width, height});
        button->setTitle(game_words::word(caption), kBlackFont, fontSize);
        if (engine::Label* label = button->titleLabel()) {
            // Matters for the caption of two lines, whose shorter line would otherwise not be
            // centred under the other.
            label->setAlignment(engine::TextAlign::Center);
        }
        button->onClick([this, handler](engine::Node* s) { (this->*handler)(s); });
        addChild(button, kZControls);
        runButtonPulse(button);
        return button;
    };

    // As wide as the vibration pair with its gap: two buttons of 200 give 410, so the outer edges
    // line up with theirs.
    const float nameWidth = onWidth + vibrationOffButton->contentSize().width + 10;
    auto* name = makeButton(nameWidth, buttonHeight, "主人公の名前を変更", kRowFontSize,
                            &Layer_Setting::onClickChangeUserName);
    // Only x counts here; the 0 is replaced when the top edge is placed.
    name->setPosition(cx, 0);
    placeTopEdge(name, bottomEdge(vibrationOnButton) - 50);

    auto* terms = makeButton(onWidth, buttonHeight, "利用規約", kLinkFontSize,
                             &Layer_Setting::onClickTermsOfUse);
    terms->setPosition(vibrationOnButton->position().x, 0);
    placeTopEdge(terms, bottomEdge(name) - 50);

    auto* privacy = makeButton(onWidth, buttonHeight, "プライバシー\nポリシー", kLinkFontSize,
                               &Layer_Setting::onClickPrivacyPolicy);
    if (engine::Label* label = privacy->titleLabel()) {
        label->setLineHeight(label->lineHeight() + kPrivacyLineSpacing);
    }
    // Privacy has the same size as terms, so taking the same y lines up their edges as well.
    privacy->setPosition(vibrationOffButton->position().x, terms->position().y);
}

// --- vibration -------------------------------------------------------------------------------

void Layer_Setting::showVibrationState(bool on) {
    // Changes the look only; storing is left to the click handlers, so the layout can call this
    // without writing anything. A missing button, highlight or caption is passed over.
    auto show = [](engine::ImageButton* button, bool lit) {
        if (button == nullptr) return;
        if (engine::Node* highlight = button->findChild(kTagHighlight)) {
            highlight->setVisible(lit);
        }
        if (auto* caption = dynamic_cast<engine::Label*>(button->findChild(kTagCaption))) {
            caption->setTextColor(lit ? kWhite : kGray);
        }
    };
    show(vibrationOnButton, on);
    show(vibrationOffButton, !on);
}

// Lights ON and dims OFF before storing, so the buttons do not wait on the stored value.
void Layer_Setting::onClickEnableVibration(engine::Node* /*sender*/) {
    showVibrationState(true);
    GameController::getInstance().setVibrateState(1);
}

void Layer_Setting::onClickDisableVibration(engine::Node* /*sender*/) {
    showVibrationState(false);
    GameController::getInstance().setVibrateState(0);
}

// --- buttons ---------------------------------------------------------------------------------

void Layer_Setting::onClickChangeUserName(engine::Node* /*sender*/) {
    // Opened directly over the settings, without the screen change that the accessibility page
    // gets.
    hand_over::openOver(*this, hand_over::Overlay::NameChange, kZNameDialog);
}

void Layer_Setting::onClickTermsOfUse(engine::Node* /*sender*/) {
    engine::Device::instance().openUrl(packLink("terms_of_use.txt", "terms_of_use.html"));
}

void Layer_Setting::onClickPrivacyPolicy(engine::Node* /*sender*/) {
    engine::Device::instance().openUrl(packLink("privacy_policy.txt", "privacy_policy.html"));
}

void Layer_Setting::onClickAccessibility(engine::Node* /*sender*/) {
    // The page is added inside the screen change, while this layer stays in place beneath it.
    animateChangeLayer(
        [this] { hand_over::openOver(*this, hand_over::Overlay::Accessibility, kZNameDialog); },
        nullptr);
}

void Layer_Setting::onClickBackMenu(engine::Node* /*sender*/) {
    animateChangeLayer(
        [this] {
            // Asks for the music of the screen beneath, as constructLayout started the main music.
            // It is posted before the removal, after which nothing of this layer is used.
            engine::Stage::instance().events().post(kEventReplayBgm);
            removeFromParent();
        },
        nullptr);
}

// --- gauges ----------------------------------------------------------------------------------

GaugeScale Layer_Setting::scaleOf(const engine::Sprite* pointer) const {
    // The volumes run up to 1. The text speed runs up to kSlowestTextSpeed, where a larger value
    // means slower text, so its scale is reversed to put slow at the left, beside the slow icon.
    GaugeScale scale{gaugeMinX, gaugeMaxX, 1.0f, false};
    // The null test keeps an unset pointer from matching a text speed gauge that has not been made
    // yet.
    if (pointer != nullptr && pointer == textSpeedGaugePoint) {
        scale.top = kSlowestTextSpeed;
        scale.reversed = true;
    }
    return scale;
}

engine::Vec2 Layer_Setting::touchToPoint(const engine::Touch& touch) const {
    // The pointers are children of this layer, so touches are compared with them in its own space.
    return toLocal(touch.location);
}

// Every touch is claimed, so none reaches the screen beneath. A second finger while a pointer is
// dragged is claimed too, and otherwise ignored.
bool Layer_Setting::onTouchBegan(engine::Touch& touch) {
    if (draggedGaugePoint != nullptr) return true;
    const engine::Vec2 at = touchToPoint(touch);
    // A drag starts only on a pointer itself; a touch on the bar moves nothing. If two pointers
    // overlap, the first in this list is taken.
    for (engine::Sprite* pointer : {bgmGaugePoint, seGaugePoint, textSpeedGaugePoint}) {
        if (pointer != nullptr && pointer->boundingBox().contains(at)) {
            draggedGaugePoint = pointer;
            // The finger is remembered by its id, so that moves and lifts of other fingers can be
            // told apart from it.
            draggingTouch_ = touch.id;
            break;
        }
    }
    return true;
}

void Layer_Setting::onTouchMoved(engine::Touch& touch) {
    if (draggedGaugePoint == nullptr || touch.id != draggingTouch_) return;
    // The pointer's centre follows the finger but stops at the limits: with 210 and 490 a finger
    // at 600 leaves it at 490. The y stays as laid out.
    const float x = scaleOf(draggedGaugePoint).clampX(touchToPoint(touch).x);
    draggedGaugePoint->setPosition(x, draggedGaugePoint->position().y);
}

void Layer_Setting::onTouchEnded(engine::Touch& touch) {
    if (draggedGaugePoint == nullptr || touch.id != draggingTouch_) return;
    // Takes in the finger's last position, which may not have come as a move. It has to run before
    // releaseGauge, which forgets the pointer.
    onTouchMoved(touch);
    releaseGauge();
}

// The value is stored once, when the finger leaves the gauge. A gauge without length has no
// value to store.
void Layer_Setting::releaseGauge() {
    engine::Sprite* pointer = draggedGaugePoint;
    // The drag is ended before the length is tested. Returning with it still set would make
    // onTouchBegan ignore every later touch, and no gauge could be moved again.
    draggedGaugePoint = nullptr;
    draggingTouch_ = -1;
    const GaugeScale scale = scaleOf(pointer);
    if (!scale.hasLength()) return;
    const float value = scale.valueAt(pointer->position().x);
    auto& game = GameController::getInstance();
    // The pointer tells which setting is meant, and the value is already in that setting's own
    // range through scaleOf.
    if (pointer == bgmGaugePoint) {
        game.setBGMVolume(value);
    } else if (pointer == seGaugePoint) {
        game.setSEVolume(value);
    } else if (pointer == textSpeedGaugePoint) {
        game.setTextSpeed(value);
    }
}
