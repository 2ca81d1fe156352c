// TextField: editing state and focus, inserting and deleting by code point within the maximum
// length, the composition shown at the caret, and placing text, placeholder and caret in the box.
#include "engine/widgets/text_field.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/stage.h"
#include "engine/render/clip_node.h"
#include "engine/render/color_layer.h"
#include "engine/render/nine_slice_sprite.h"
#include "engine/widgets/sdl_text_events.h"
#include "engine/widgets/utf8_text.h"

namespace engine {

namespace {
// Returns a reference so setInputService can replace the pointer. SDL's service is the default
// from first use; null is allowed, and editing then runs without a service.
TextInputService*& inputService() {
    static TextInputService* service = sdlTextInputService();
    return service;
}
constexpr int kOutsidePriority = -1000000;  // asked before every other handler
}  // namespace

TextField* TextField::create(Size size, const std::string& background) {
    return createAutoreleased<TextField>(size, background);
}

bool TextField::init(Size size, const std::string& background) {
    if (!Widget::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    if (!background.empty()) {
        background_ = NineSliceSprite::create(background);
        if (background_) addChild(background_, -1);
    }
    clip_ = ClipNode::create({});
    label_ = Label::create("", fontFile_, fontSize_);
    placeholder_ = Label::create("", fontFile_, fontSize_);
    // Not added to the tree: measure uses it to find the width of part of the text without
    // disturbing the visible label.
    measurer_ = Label::create("", fontFile_, fontSize_);
    caretNode_ = ColorLayer::create({255, 255, 255, 255}, {2, fontSize_});
    if (!clip_ || !label_ || !placeholder_ || !measurer_ || !caretNode_) return false;
    label_->setAnchorPoint({0, 0.5f});
    placeholder_->setAnchorPoint({0, 0.5f});
    placeholder_->setTextColor({160, 160, 160, 255});
    caretNode_->setVisible(false);
    clip_->addChild(placeholder_);
    clip_->addChild(label_);
    clip_->addChild(caretNode_);
    addChild(clip_);
    outside_ = TouchHandler::create();
    // The handler captures this field, so it must be detached before the field goes away;
    // endEditing and the destructor see to that.
    outside_->began = [this](Touch& t) {
        if (editing_ && !isPointInside(t.location)) endEditing();
        return false;  // only watches; the touch goes on to whoever is under it
    };
    setTouchEnabled(true);
    // A size with either side missing is replaced as a whole by the background picture's size.
    // Setting the size comes last because it lays out the children made above.
    if ((size.width <= 0 || size.height <= 0) && background_) size = background_->pictureSize();
    setContentSize(size);
    return true;
}

TextField::~TextField() {
    if (editing_) watchOutsideTouches(false);  // attached only while editing
}

// Does no layout until init has created the clip. The text area is inset by the padding at left
// and right, and its width stops at zero in a very narrow box.
void TextField::setContentSize(Size size) {
    Widget::setContentSize(size);
    if (!clip_) return;
    if (background_) {
        background_->setContentSize(size);
        background_->setPosition(size.width / 2, size.height / 2);
    }
    clip_->setPosition(kPadding, 0);
    clip_->setContentSize({std::max(0.0f, size.width - 2 * kPadding), size.height});
    refresh();
}

// Does not notify the delegate, so a delegate may call it from textChanged without looping.
void TextField::setText(const std::string& text) {
    replaceText(singleLine(decodeUtf8(text)), false);
}

void TextField::setFont(const std::string& fontFile, float fontSize) {
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    label_->setFont(fontFile, fontSize);
    placeholder_->setFont(fontFile, fontSize);
    measurer_->setFont(fontFile, fontSize);
    caretNode_->setContentSize({2, fontSize * 1.1f});
    refresh();
}

void TextField::setTextColor(Color4 color) {
    label_->setTextColor(color);
    caretNode_->setColor(color.rgb());
    caretNode_->setOpacity(color.a);
}

void TextField::setPlaceholder(const std::string& text) {
    placeholder_->setText(encodeUtf8(singleLine(decodeUtf8(text))));
    refresh();
}

const std::string& TextField::placeholder() const {
    return placeholder_->text();
}

void TextField::setPlaceholderColor(Color4 color) {
    placeholder_->setTextColor(color);
}

// Zero or less means no limit. The length counts code points, so a letter followed by a separate
// combining accent takes two. Existing text that is too long is cut at the end without telling the
// delegate.
void TextField::setMaxLength(int codepoints) {
    maxLength_ = std::max(0, codepoints);
    if (maxLength_ > 0 && length() > maxLength_) {
        replaceText(codepoints_.substr(0, static_cast<size_t>(maxLength_)), false);
    }
}

void TextField::setAlignment(TextAlign align) {
    align_ = align;
    refresh();
}

// --- editing ------------------------------------------------------------------------------------

void TextField::beginEditing() {
    if (editing_ || !isEnabled()) return;
    // The other field must finish first: its endEditing drops the text focus and stops the input
    // service, both of which this field then takes.
    if (TextField* other = focused(); other && other != this) other->endEditing();
    editing_ = true;
    // Editing starts with the caret at the end, wherever the field was tapped.
    caret_ = length();
    Stage::instance().setTextFocus(this);
    watchOutsideTouches(true);
    // Removes an earlier blink before starting a new one, which shows the caret for half a second
    // and hides it for half a second.
    caretNode_->stopActions();
    caretNode_->setVisible(true);
    caretNode_->startAction(
        act::forever(act::chain({act::delay(0.5), act::hide(), act::delay(0.5), act::show()})));
    refresh();
    if (TextInputService* service = inputService()) {
        const Rect box = boundingBox();
        // The bounding box is in the parent's coordinates, so its origin is converted before the
        // service gets it.
        const Vec2 origin = parent() ? parent()->toWorld(box.origin) : box.origin;
        service->editingStarted({origin, box.size});
    }
    // The delegate may release the field in its callback; the hold keeps it alive until this
    // method returns. The call comes last, when the editing state is complete, so the delegate may
    // even end editing at once.
    Retained<TextField> hold(this);
    if (delegate_) delegate_->editingBegan(this);
}

void TextField::endEditing() {
    if (!editing_) return;
    // Cleared first, so a nested call returns at once. A composition still in progress is
    // discarded, not inserted.
    editing_ = false;
    composition_.clear();
    Stage::instance().dropTextFocus(this);
    watchOutsideTouches(false);
    caretNode_->stopActions();
    caretNode_->setVisible(false);
    refresh();
    if (TextInputService* service = inputService()) service->editingStopped();
    Retained<TextField> hold(this);
    if (delegate_) delegate_->editingEnded(this);
}

// Checks the present state, so repeated calls neither attach twice nor detach a handler that is
// not attached.
void TextField::watchOutsideTouches(bool on) {
    TouchDispatcher& touches = Stage::instance().touches();
    if (on && !touches.isAttached(outside_.get()))
        touches.attachFixed(outside_.get(), kOutsidePriority);
    if (!on && outside_ && touches.isAttached(outside_.get())) touches.detach(outside_.get());
}

// Replaces the whole composition each time, and an empty string removes it. It is shown but kept
// out of text(), and the maximum length does not apply to it.
void TextField::setComposition(const std::string& text) {
    if (!editing_) return;
    composition_ = encodeUtf8(singleLine(decodeUtf8(text)));
    refresh();
}

void TextField::insertText(const std::string& utf8) {
    if (!editing_) return;
    composition_.clear();
    std::u32string typed = singleLine(decodeUtf8(utf8));
    if (maxLength_ > 0) {
        // The typed text is trimmed here because replaceText would cut the end of the whole
        // string, pushing out existing characters when typing in the middle. With a maximum of 10
        // and 8 present, the first 2 of 5 typed code points go in.
        const size_t room = static_cast<size_t>(std::max(0, maxLength_ - length()));
        if (typed.size() > room) typed.resize(room);
    }
    // Even with nothing to insert, the display must lose the composition cleared above.
    if (typed.empty()) {
        refresh();
        return;
    }
    std::u32string next = codepoints_;
    next.insert(static_cast<size_t>(caret_), typed);
    caret_ += static_cast<int>(typed.size());
    replaceText(std::move(next), true);
}

void TextField::keyPressed(Key key) {
    if (!editing_) return;
    std::u32string next = codepoints_;
    switch (key) {
        case Key::Backspace:
            if (caret_ == 0) return;
            // The decrement both moves the caret and gives the index to erase: in "abc" with the
            // caret at 2, "b" goes and the caret ends at 1.
            next.erase(static_cast<size_t>(--caret_), 1);
            replaceText(std::move(next), true);
            return;
        case Key::Delete:
            if (caret_ >= length()) return;
            next.erase(static_cast<size_t>(caret_), 1);
            replaceText(std::move(next), true);
            return;
        case Key::Left:
            caret_ = std::max(0, caret_ - 1);
            break;
        case Key::Right:
            caret_ = std::min(length(), caret_ + 1);
            break;
        case Key::Home:
            caret_ = 0;
            break;
        case Key::End:
            caret_ = length();
            break;
        case Key::Enter: {
            // returnPressed runs while the field is still editing and may release it, hence the
            // hold. If the delegate has already ended editing, the endEditing below does nothing.
            Retained<TextField> hold(this);
            if (delegate_) delegate_->returnPressed(this);
            endEditing();
            return;
        }
        case Key::Escape:
            endEditing();
            return;
        default:
            return;
    }
    refresh();
}

// The common path for text changes: it keeps codepoints_, its UTF-8 copy text_ and the caret
// consistent before anyone is told. The delegate hears of it just when notify is set and the text
// really differs.
void TextField::replaceText(std::u32string codepoints, bool notify) {
    if (maxLength_ > 0 && codepoints.size() > static_cast<size_t>(maxLength_))
        codepoints.resize(static_cast<size_t>(maxLength_));
    const bool changed = codepoints != codepoints_;
    codepoints_ = std::move(codepoints);
    text_ = encodeUtf8(codepoints_);
    caret_ = std::clamp(caret_, 0, length());
    // Outside editing the caret rests at the end; during editing it keeps its index, limited to
    // the new length.
    if (!editing_) caret_ = length();
    refresh();
    if (notify && changed && delegate_) {
        Retained<TextField> hold(this);
        delegate_->textChanged(this, text_);
    }
}

// Null when nothing has the text focus or its holder is not a TextField.
TextField* TextField::focused() {
    return dynamic_cast<TextField*>(Stage::instance().textFocus());
}

void TextField::setInputService(TextInputService* service) {
    inputService() = service;
}

void TextField::onStageExit() {
    // Done before the base class leaves the stage, so the focus and the outside-touch handler are
    // released and the delegate hears editingEnded.
    endEditing();
    Widget::onStageExit();
}

bool TextField::touchBegan(Touch& touch) {
    return isPointInside(touch.location);
}

// Editing begins on release, so a finger that slides off the box before lifting does not open it.
void TextField::touchEnded(Touch& touch) {
    if (isPointInside(touch.location)) beginEditing();
}

// --- display ------------------------------------------------------------------------------------

std::string TextField::displayedText() const {
    if (composition_.empty()) return text_;
    // The caret counts code points, not bytes, so the insertion is made on decoded text: "abcd"
    // with the caret at 2 and composition "xy" shows "abxycd".
    std::u32string shown = codepoints_;
    shown.insert(static_cast<size_t>(caret_), decodeUtf8(composition_));
    return encodeUtf8(shown);
}

bool TextField::isPlaceholderShown() const {
    return text_.empty() && composition_.empty();
}

float TextField::measure(const std::string& text) {
    if (text.empty()) return 0;
    measurer_->setText(text);
    return measurer_->contentSize().width;
}

void TextField::refresh() {
    if (!clip_) return;
    const Size inner = clip_->contentSize();
    const float midY = inner.height / 2;
    auto alignedX = [&](float width) {
        switch (align_) {
            case TextAlign::Center:
                return (inner.width - width) / 2;
            case TextAlign::Right:
                return inner.width - width;
            case TextAlign::Left:
                break;
        }
        return 0.0f;
    };

    placeholder_->setVisible(isPlaceholderShown());
    placeholder_->setPosition(alignedX(placeholder_->contentSize().width), midY);

    const std::string shown = displayedText();
    label_->setText(shown);
    const float width = label_->contentSize().width;
    // While composing, the caret is drawn after the composition, though caret_ still marks where
    // it begins.
    const int caretIndex = caret_ + static_cast<int>(decodeUtf8(composition_).size());
    // At the end of the text the label's own width serves; elsewhere the part before the caret is
    // measured.
    const float caretX =
        caretIndex >= length() + static_cast<int>(decodeUtf8(composition_).size())
            ? width
            : measure(encodeUtf8(decodeUtf8(shown).substr(0, static_cast<size_t>(caretIndex))));
    float x = alignedX(width);
    // Alignment no longer applies here. The 2 is the caret's width: in a box of 100 with text 150
    // wide, a caret at 120 gives x = -22 and is drawn at 98, just inside; at 20 the upper bound
    // holds x at 0.
    if (width > inner.width) {
        // Too long for the box: keep the caret in view, never leaving a gap at the right.
        x = std::clamp(inner.width - caretX - 2, inner.width - width - 2, 0.0f);
    }
    label_->setPosition(x, midY);
    const Size caretSize = caretNode_->contentSize();
    caretNode_->setPosition(x + caretX, midY - caretSize.height / 2);
}

}  // namespace engine
