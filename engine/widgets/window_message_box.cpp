// WindowMessageBox: building the box's nodes, drawing them over the scene, closing on the button,
// Enter or Esc.
#include "engine/widgets/window_message_box.h"

#include <algorithm>

#include "engine/core/stage.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/services/device.h"

namespace engine {
namespace {

// Alpha 150 of 255 darkens the scene but still lets it show through around the panel.
constexpr Color4 kDim{0, 0, 0, 150};
constexpr Color4 kPanel{248, 246, 242, 255};
constexpr Color4 kTitleColour{20, 20, 24, 255};
constexpr Color4 kMessageColour{40, 40, 44, 255};
constexpr Color4 kButton{52, 84, 140, 255};
constexpr Color4 kButtonPressed{34, 56, 98, 255};
constexpr Color4 kButtonText{255, 255, 255, 255};

// An upper limit: build() makes the panel narrower on views less than 720 wide.
constexpr float kPanelWidth = 680;
constexpr float kPadding = 44;
constexpr float kTitleSize = 38;
constexpr float kMessageSize = 30;
constexpr float kButtonTextSize = 34;
constexpr Size kButtonSize{220, 86};
constexpr float kGap = 30;
constexpr const char* kButtonTitle = "OK";

ColorLayer* rectangleAt(Rect rect, Color4 colour) {
    ColorLayer* layer = ColorLayer::create(colour, rect.size);
    layer->setPosition(rect.origin);
    return layer;
}

}  // namespace

WindowMessageBox& WindowMessageBox::instance() {
    // Made on the first call and kept until the process ends, so the presenter can reach it
    // without holding a pointer.
    static WindowMessageBox box;
    return box;
}

void WindowMessageBox::install(const Fonts& fonts) {
    // The fonts go in before the presenter is registered, because show() refuses any box whose
    // fonts do not open.
    instance().setFonts(fonts);
    Device::instance().setMessageBoxPresenter(
        [](const std::string& message, const std::string& title) {
            return instance().show(message, title);
        });
}

bool WindowMessageBox::show(const std::string& message, const std::string& title) {
    // A box whose text could not be drawn would be a blank panel: refused, so the caller can
    // show it another way.
    Retained<Label> probe = Label::create(message, fonts_.message, kMessageSize);
    Retained<Label> titleProbe = Label::create(kButtonTitle, fonts_.title, kButtonTextSize);
    // Checked before queuing, so a refused box leaves the queue and the one showing untouched.
    if (!probe->hasFont() || !titleProbe->hasFont()) return false;
    waiting_.push_back({message, title});
    // The box showing stays at the front of the queue until it is closed, so a size of 1 means
    // nothing was up before. A second request makes it 2 and only waits; close() builds it later.
    if (waiting_.size() == 1) {
        build();
        Stage::instance().addOverlay(this);
    }
    return true;
}

void WindowMessageBox::close() {
    if (waiting_.empty()) return;
    waiting_.pop_front();
    // Enter or Esc can close a box while a finger is still down on its button. Without this reset,
    // lifting that finger would also close the next box.
    pressed_ = false;
    if (waiting_.empty()) {
        root_ = nullptr;
        // It points into the tree that root_ held, so the two are cleared together.
        buttonFace_ = nullptr;
        Stage::instance().removeOverlay(this);
        return;
    }
    build();
}

// Lays the front box out from the bottom up, centred in the view: the button, the message above
// it, the title (when there is one) above that, the panel around them all.
void WindowMessageBox::build() {
    // Needs a non-empty queue; show() and close() both make sure of that before calling.
    const Box& box = waiting_.front();
    const Size view = Stage::instance().designSize();
    // Keeps at least 20 free on each side. A view 1000 wide gives 680 - 88 = 592 for the text; one
    // 600 wide gives 560 - 88 = 472, and a panel of 560.
    const float textWidth = std::min(kPanelWidth, view.width - 40) - 2 * kPadding;

    Label* message = Label::create(box.message, fonts_.message, kMessageSize, textWidth,
                                   TextAlign::Center);
    message->setTextColor(kMessageColour);
    Label* title = nullptr;
    if (!box.title.empty()) {
        title = Label::create(box.title, fonts_.title, kTitleSize, textWidth, TextAlign::Center);
        title->setTextColor(kTitleColour);
    }
    // Includes the gap below the title, so a box without one leaves no empty band. With a message
    // 60 high and no title, the panel is 44 + 86 + 30 + 60 + 0 + 44 = 264 high.
    const float titleHeight = title != nullptr ? title->contentSize().height + kGap : 0;
    const float panelHeight = kPadding + kButtonSize.height + kGap +
                              message->contentSize().height + titleHeight + kPadding;
    const float panelWidth = textWidth + 2 * kPadding;
    const Rect panel{(view.width - panelWidth) / 2, (view.height - panelHeight) / 2, panelWidth,
                     panelHeight};

    // Replaces the previous box's tree, if any. Children are added back to front: the dimming, the
    // panel, the button, then the texts.
    root_ = Node::create();
    root_->addChild(rectangleAt({{0, 0}, view}, kDim));
    root_->addChild(rectangleAt(panel, kPanel));

    // Kept as a member because the touch handlers test against this same rectangle.
    button_ = {panel.midX() - kButtonSize.width / 2, panel.minY() + kPadding, kButtonSize.width,
               kButtonSize.height};
    buttonFace_ = rectangleAt(button_, kButton);
    root_->addChild(buttonFace_);
    Label* buttonTitle = Label::create(kButtonTitle, fonts_.title, kButtonTextSize);
    buttonTitle->setTextColor(kButtonText);
    buttonTitle->setPosition(button_.midX(), button_.midY());
    root_->addChild(buttonTitle);

    // The lower edge of the next text, with y growing upwards. Labels are placed by their middle,
    // hence the half heights.
    float top = button_.maxY() + kGap;
    message->setPosition(panel.midX(), top + message->contentSize().height / 2);
    root_->addChild(message);
    top += message->contentSize().height + kGap;
    if (title != nullptr) {
        title->setPosition(panel.midX(), top + title->contentSize().height / 2);
        root_->addChild(title);
    }
}

void WindowMessageBox::showPressed(bool pressed) {
    pressed_ = pressed;
    if (buttonFace_ == nullptr) return;
    const Color4 colour = pressed ? kButtonPressed : kButton;
    buttonFace_->setColor(colour.rgb());
}

void WindowMessageBox::draw(Canvas& canvas) {
    // The tree has no parent in the scene, so it is visited from a fresh context.
    if (root_) root_->visit(canvas, DrawContext{});
}

void WindowMessageBox::touchDown(Vec2 design) {
    showPressed(button_.contains(design));
}

// As a button does: the press that began on it and ends on it closes the box.
void WindowMessageBox::touchUp(Vec2 design) {
    // Read before showPressed(false) clears the flag. A press that slides off the button therefore
    // only restores its colour.
    const bool click = pressed_ && button_.contains(design);
    showPressed(false);
    if (click) close();
}

void WindowMessageBox::keyPressed(Key key) {
    if (key == Key::Enter || key == Key::Escape) close();
}

}  // namespace engine
