// TextMenu and TextMenuItem: item text and size, hit testing in draw order, pressing and tapping.
#include "engine/widgets/text_menu.h"

#include "engine/render/label.h"

namespace engine {

// --- item ---------------------------------------------------------------------------------------

TextMenuItem* TextMenuItem::create(const std::string& text, const std::string& fontFile,
                                   float fontSize, Handler handler) {
    return createAutoreleased<TextMenuItem>(text, fontFile, fontSize, std::move(handler));
}

bool TextMenuItem::init(const std::string& text, const std::string& fontFile, float fontSize,
                        Handler handler) {
    // The centre anchor makes the item's position the middle of its text, so a longer or shorter
    // text grows or shrinks evenly to both sides.
    setAnchorPoint({0.5f, 0.5f});
    label_ = Label::create(text, fontFile, fontSize);
    if (!label_) return false;
    addChild(label_);
    handler_ = std::move(handler);
    fitLabel();
    return true;
}

// Copies the label's size to the item and puts the label at its middle: a 200 by 40 label gives a
// 200 by 40 item with the label at (100, 20). Anything that changes the text or font has to call
// this afterwards, or the size goes stale.
void TextMenuItem::fitLabel() {
    const Size s = label_->contentSize();
    setContentSize(s);
    label_->setPosition(s.width / 2, s.height / 2);
}

void TextMenuItem::setText(const std::string& text) {
    label_->setText(text);
    fitLabel();
}

const std::string& TextMenuItem::text() const {
    return label_->text();
}

void TextMenuItem::setFont(const std::string& fontFile, float fontSize) {
    label_->setFont(fontFile, fontSize);
    fitLabel();
}

void TextMenuItem::setTextColor(Color4 color) {
    label_->setTextColor(color);
}

void TextMenuItem::setPressed(bool on) {
    pressed_ = on;
    // Only the label is scaled; the item keeps its content size while pressed.
    label_->setScale(on ? kPressZoom : 1.0f);
}

void TextMenuItem::activate() {
    if (!enabled_ || !handler_) return;
    // The handler may remove this item from its menu, so a reference is held until the call
    // returns.
    Retained<TextMenuItem> hold(this);
    // Runs a copy, because a handler that calls setHandler() would otherwise replace the function
    // object being executed.
    Handler handler = handler_;
    handler(this);
}

std::string TextMenuItem::describe() const {
    return label_->text();
}

// --- menu ---------------------------------------------------------------------------------------

TextMenu* TextMenu::create() {
    return createAutoreleased<TextMenu>(std::vector<TextMenuItem*>{});
}

TextMenu* TextMenu::create(const std::vector<TextMenuItem*>& items) {
    return createAutoreleased<TextMenu>(items);
}

bool TextMenu::init(const std::vector<TextMenuItem*>& items) {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    for (TextMenuItem* item : items) addItem(item);
    return true;
}

void TextMenu::addItem(TextMenuItem* item) {
    addItem(item, 0);
}

void TextMenu::addItem(TextMenuItem* item, int zOrder) {
    // Null entries are skipped, so a list with gaps is accepted.
    if (item) addChild(item, zOrder);
}

TextMenuItem* TextMenu::itemAt(Vec2 world) const {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {  // top-most first
        auto* item = dynamic_cast<TextMenuItem*>(*it);
        // A disabled or hidden item is passed over rather than blocking, so an enabled item
        // beneath it can still be found.
        if (item && item->isEnabled() && item->isVisible() && item->hitTest(world)) return item;
    }
    return nullptr;
}

bool TextMenu::touchBegan(Touch& touch) {
    TextMenuItem* item = itemAt(touch.location);
    if (!item) return false;
    active_ = item;
    item->setPressed(true);
    return true;
}

void TextMenu::touchMoved(Touch& touch) {
    // Sliding off the item releases it and sliding back presses it again. An item that gets
    // covered by another, or disabled mid-touch, also counts as left.
    if (TextMenuItem* item = active_.get()) item->setPressed(itemAt(touch.location) == item);
}

void TextMenu::touchEnded(Touch& touch) {
    TextMenuItem* item = active_.get();
    active_.reset();
    if (!item) return;
    Retained<TextMenuItem> hold(item);
    // Both conditions must hold: a touch whose last move was off the item does not activate it,
    // even if it lifts on it.
    const bool onItem = item->isPressed() && itemAt(touch.location) == item;
    // Pressing is undone before the handler runs, so the handler finds the item at its normal
    // scale.
    item->setPressed(false);
    if (onItem) item->activate();
}

// Also reached through Widget's default touchTakenOver(), so a drag claimed by a surrounding
// scroll area releases the item without running its handler.
void TextMenu::touchCancelled(Touch& /*touch*/) {
    if (TextMenuItem* item = active_.get()) item->setPressed(false);
    active_.reset();
}

}  // namespace engine
