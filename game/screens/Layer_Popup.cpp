// Layer_Popup: the dialog's layout, its opening and its buttons.
#include "game/screens/Layer_Popup.h"

#include "engine/core/action.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "game/base/ButtonPulse.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/base/VisibleRect.h"
#include "game/state/AccessSettings.h"

namespace {

// Dark ink on the panel's light paper.
constexpr engine::Color4 kInk{60, 44, 28, 255};
constexpr engine::Color4 kDimColor{40, 40, 40, 255};
constexpr float kTitleTopMargin = 50;
constexpr float kMessageMargin = 60;     // the message's box is the panel width less this
constexpr float kButtonsBottom = 40;     // the buttons' bottom edge above the panel's
constexpr float kMessageAboveButtons = 30;
// Between neighbours in a row of three; in a row of two it is kept on both sides of the middle,
// which leaves 40 between the buttons.
constexpr float kButtonGap = 20;

float halfWidth(const engine::Node* n) {
    return n->contentSize().width / 2;
}
float halfHeight(const engine::Node* n) {
    return n->contentSize().height / 2;
}

}  // namespace

Layer_Popup* Layer_Popup::create(bool isInsidePanel, const std::string& title,
                                 const std::string& message, const std::string& firstButtonTitle,
                                 const std::string& secondButtonTitle,
                                 const std::string& thirdButtonTitle, ButtonCallback firstCallback,
                                 ButtonCallback secondCallback, ButtonCallback thirdCallback) {
    // The arguments go on in the order init takes them: the titles first, second, third, then the
    // call-backs in the same order.
    return engine::createAutoreleased<Layer_Popup>(
        isInsidePanel, title, message, firstButtonTitle, secondButtonTitle, thirdButtonTitle,
        std::move(firstCallback), std::move(secondCallback), std::move(thirdCallback));
}

bool Layer_Popup::init(bool insidePanel, const std::string& title, const std::string& message,
                       const std::string& first, const std::string& second,
                       const std::string& third, ButtonCallback firstCallback,
                       ButtonCallback secondCallback, ButtonCallback thirdCallback) {
    // Everything is stored before Layer_Base::init() runs, so whatever that call leads to finds
    // the texts and call-backs in place.
    isInsidePanel = insidePanel;
    titleText = title;
    messageText = message;
    firstButtonTitle = first;
    secondButtonTitle = second;
    thirdButtonTitle = third;
    firstButtonCallback = std::move(firstCallback);
    secondButtonCallback = std::move(secondCallback);
    thirdButtonCallback = std::move(thirdCallback);
    return Layer_Base::init();
}

// A button shows only with both its title and its call-back, and only after the one before it.
int Layer_Popup::shownButtonCount() const {
    // Holds pointers, so counting copies neither the strings nor the call-backs.
    const std::pair<const std::string*, const ButtonCallback*> buttons[] = {
        {&firstButtonTitle, &firstButtonCallback},
        {&secondButtonTitle, &secondButtonCallback},
        {&thirdButtonTitle, &thirdButtonCallback}};
    int count = 0;
    for (const auto& [title, callback] : buttons) {
        // Stops at the first gap instead of skipping it: with the first and third buttons complete
        // and the second without a title, the count is 1. A count of n therefore always means
        // buttons 1 to n.
        if (title->empty() || !*callback) break;
        ++count;
    }
    return count;
}

void Layer_Popup::constructLayout() {
    Layer_Base::constructLayout();
    swallowEveryTouch();

    // Inside a panel the popup's space is the panel's: the phone screen starts at its origin.
    const engine::Rect visible = VisibleRect::getVisibleRect();
    // In a panel the dimmer covers the phone screen only; elsewhere it covers the whole visible
    // area, which can reach beyond the phone screen.
    dimmer_ = isInsidePanel ? engine::ColorLayer::create(kDimColor, screenSize)
                            : engine::ColorLayer::create(kDimColor, visible.size);
    dimmer_->setPosition(isInsidePanel ? engine::Vec2{0, 0} : visible.origin);
    // Starts clear and fades in over the same time as the panel grows.
    dimmer_->setOpacity(0);
    dimmer_->startAction(engine::act::fadeTo(access_options::fadeSeconds(kOpenSeconds), kDimOpacity));
    addChild(dimmer_, kZDimmer);

    panel_ = spriteOrEmpty(kPanelFrame);
    const engine::Vec2 centre = isInsidePanel
                                    ? engine::Vec2{screenSize.width / 2, screenSize.height / 2}
                                    : engine::Vec2{screenOrigin.x + screenSize.width / 2,
                                                   screenOrigin.y + screenSize.height / 2};
    panel_->setPosition(centre);
    addChild(panel_, kZPanel);
    // The children below are placed in the panel's own space, measured from its lower left corner,
    // so they move and scale with it.
    const engine::Size p = panel_->contentSize();

    close_ = engine::ImageButton::create(kCloseFrame);
    close_->onClick([this](engine::Node* s) { onClickCloseMenu(s); });
    // Sits on top of the panel with the right edges in line: on a panel of 600 by 500, a button 60
    // square has its centre at 570, 530.
    close_->setPosition(p.width - halfWidth(close_), p.height + halfHeight(close_));
    panel_->addChild(close_);
    runButtonPulse(close_);

    title_ = engine::Label::create(titleText, kTitleFont, kTitleFontSize);
    title_->setTextColor(kInk);
    title_->setPosition(p.width / 2, p.height - halfHeight(title_) - kTitleTopMargin);
    panel_->addChild(title_);

    // Wraps at the panel's width less 60, so on a panel 600 wide the centred text keeps 30 clear
    // on each side.
    message_ = engine::Label::create(messageText, kMessageFont, kMessageFontSize,
                                     p.width - kMessageMargin, engine::TextAlign::Center);
    message_->setTextColor(kInk);
    panel_->addChild(message_);

    const int count = shownButtonCount();
    if (count > 0) buttons_[0] = makeButton(kFirstFrame, firstButtonTitle, &Layer_Popup::onClickFirstMenu);
    if (count > 1) buttons_[1] = makeButton(kSecondFrame, secondButtonTitle, &Layer_Popup::onClickSecondMenu);
    if (count > 2) buttons_[2] = makeButton(kThirdFrame, thirdButtonTitle, &Layer_Popup::onClickThirdMenu);
    // Also places the message, so it has to come after the message and the buttons have been
    // created.
    placeButtons(count);

    // Set once the contents are in place: the whole panel, with its text and buttons, grows from
    // nothing to full size.
    panel_->setScale(0);
    panel_->startAction(engine::act::scaleTo(access_options::fadeSeconds(kOpenSeconds), 1.0f));
}

engine::ImageButton* Layer_Popup::makeButton(const char* frame, const std::string& title,
                                             void (Layer_Popup::*handler)(engine::Node*)) {
    auto* button = engine::ImageButton::create(frame);
    button->setTitle(title, kTitleFont, kButtonFontSize);
    // Keeps the member pointer by value and the popup as a bare pointer, so the click may only run
    // while the popup is alive.
    button->onClick([this, handler](engine::Node* s) { (this->*handler)(s); });
    panel_->addChild(button);
    runButtonPulse(button);
    return button;
}

void Layer_Popup::placeButtons(int count) {
    const engine::Size p = panel_->contentSize();
    const float cx = p.width / 2;
    if (count == 0) {
        // Without buttons the message takes the middle of the panel, and the close button is the
        // only one left.
        message_->setPosition(cx, p.height / 2);
        return;
    }
    engine::ImageButton* first = buttons_[0];
    // The row's height comes from the first button: at 80 high its centre is at 80, and a message
    // 120 high then has its centre at 80 + 40 + 60 + 30 = 210.
    const float y = halfHeight(first) + kButtonsBottom;
    message_->setPosition(cx, y + halfHeight(first) + halfHeight(message_) + kMessageAboveButtons);
    if (count == 1) {
        first->setPosition(cx, y);
    } else if (count == 2) {
        // The first button goes to the right of the middle and the second to the left.
        first->setPosition(cx + halfWidth(first) + kButtonGap, y);
        buttons_[1]->setPosition(cx - halfWidth(buttons_[1]) - kButtonGap, y);
    } else {
        engine::ImageButton* second = buttons_[1];
        engine::ImageButton* third = buttons_[2];
        second->setPosition(cx, y);
        // The first button is again on the right, with the third on the left. With buttons 160
        // wide and the middle at 300, they stand at 480 and 120.
        first->setPosition(cx + halfWidth(second) + kButtonGap + halfWidth(first), y);
        third->setPosition(cx - halfWidth(second) - kButtonGap - halfWidth(third), y);
    }
}

engine::ImageButton* Layer_Popup::defaultButton() const {
    // safeButton_ counts from 1, so 2 means buttons_[1]. Any value outside 1 to 3 means none was
    // chosen, and the first button is the default.
    if (safeButton_ >= 1 && safeButton_ <= 3) return buttons_[safeButton_ - 1];
    return buttons_[0];
}

engine::ImageButton* Layer_Popup::cancelButton() const {
    // A chosen safe button answers for cancelling as well as for the default; without one,
    // cancelling falls to the close button.
    if (safeButton_ >= 1 && safeButton_ <= 3) return buttons_[safeButton_ - 1];
    return close_;
}

void Layer_Popup::onClickCloseMenu(engine::Node* /*sender*/) {
    // Runs none of the three button call-backs, only the closing one if it is set.
    close();
}

void Layer_Popup::onClickFirstMenu(engine::Node* /*sender*/) {
    pressed(firstButtonCallback);
}

void Layer_Popup::onClickSecondMenu(engine::Node* /*sender*/) {
    pressed(secondButtonCallback);
}

void Layer_Popup::onClickThirdMenu(engine::Node* /*sender*/) {
    pressed(thirdButtonCallback);
}

// The call-back gets the popup; it may open something else on the popup's parent. The popup
// stays alive through the call (its parent holds it until it is removed below).
void Layer_Popup::pressed(const ButtonCallback& callback) {
    // A press that arrives after closing must not run its call-back.
    if (closed_) return;
    // The call-back may close or remove the popup itself; this hold keeps the members readable for
    // the close() that follows.
    engine::Retained<Layer_Popup> self(this);
    if (callback) callback(this);
    // Does nothing if the call-back has already closed the popup, so onClosed_ does not run twice.
    close();
}

void Layer_Popup::close() {
    if (closed_) return;
    // Set before the removal and the call-back, so a close() made from inside either returns at
    // once.
    closed_ = true;
    engine::Retained<Layer_Popup> self(this);
    removeFromParent();
    // Runs last, when the popup has already left its parent. Only self is sure to keep onClosed_
    // alive by then.
    if (onClosed_) onClosed_();
}
