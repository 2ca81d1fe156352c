// TextField: a single-line text input box. It shows a stretched background picture, the text in
// a font, size, colour and alignment, a placeholder (in its own colour) while the box is empty,
// and a blinking caret while it is being edited.
//
// Editing begins with a tap on the box (or beginEditing()); the box then takes the stage's text
// focus, so typed text (Stage::queueText, the headless `type` step) and editing keys reach it.
// It ends on Enter (after the return call-back), Escape, a touch that begins outside the box,
// endEditing(), or when the box leaves the stage. The maximum length counts code points, not
// bytes; text beyond it is cut off when typed or set. Line breaks and control characters are
// dropped, and malformed UTF-8 bytes become U+FFFD.
//
// Input methods: the text being composed (Japanese kana before conversion, say) is shown at the
// caret through setComposition() and is not part of text() until it is committed as typed text.
// The desktop host feeds SDL's text events through forwardSdlTextEvent (sdl_text_events.h).
#pragma once

#include <string>

#include "engine/core/text_input.h"
#include "engine/render/label.h"
#include "engine/widgets/widget.h"

namespace engine {

class ClipNode;
class ColorLayer;
class NineSliceSprite;
class TextField;

// The kind of return key a touch keyboard shows; the desktop treats them all as Enter.
enum class ReturnKey { Default, Done, Send, Search, Go, Next };

// Call-backs of a text field, in the order they happen: began, changed (after every change of
// the text by typing or deleting), returned (Enter), ended.
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual void editingBegan(TextField* /*field*/) {}
    virtual void textChanged(TextField* /*field*/, const std::string& /*text*/) {}
    virtual void returnPressed(TextField* /*field*/) {}
    virtual void editingEnded(TextField* /*field*/) {}
};

// Where the platform's keyboard or input method is told that editing starts and stops.
class TextInputService {
  public:
    virtual ~TextInputService() = default;
    virtual void editingStarted(Rect designArea) = 0;
    virtual void editingStopped() = 0;
};

class TextField : public Widget, public TextInputSink {
  public:
    // `background` is a sprite-frame name or picture file drawn nine-sliced over `size` (empty:
    // no background). An empty size takes the background picture's own size.
    static TextField* create(Size size, const std::string& background = {});
    bool init(Size size, const std::string& background);
    ~TextField() override;

    void setText(const std::string& text);  // cut to the maximum length; no call-back
    const std::string& text() const { return text_; }
    int length() const { return static_cast<int>(codepoints_.size()); }  // in code points

    void setFont(const std::string& fontFile, float fontSize);
    void setTextColor(Color4 color);
    void setPlaceholder(const std::string& text);
    const std::string& placeholder() const;
    void setPlaceholderColor(Color4 color);
    void setMaxLength(int codepoints);  // 0 or less: no limit
    int maxLength() const { return maxLength_; }
    void setReturnKey(ReturnKey key) { returnKey_ = key; }
    ReturnKey returnKey() const { return returnKey_; }
    void setAlignment(TextAlign align);
    TextAlign alignment() const { return align_; }
    void setContentSize(Size size) override;

    // Not owned; it must outlive the field or be replaced by null first.
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    void beginEditing();
    void endEditing();
    bool isEditing() const { return editing_; }
    int caret() const { return caret_; }  // code point index

    void setComposition(const std::string& text);  // empty ends the composition
    const std::string& composition() const { return composition_; }
    bool isPlaceholderShown() const;
    // The text as shown: the text with the composition at the caret.
    std::string displayedText() const;

    // TextInputSink: typed text and editing keys while editing.
    void insertText(const std::string& utf8) override;
    void keyPressed(Key key) override;

    // The field that has the text focus, or null.
    static TextField* focused();
    // Replaces the platform hook (null: none). The default tells SDL where the box is.
    static void setInputService(TextInputService* service);

    void onStageExit() override;
    std::string typeName() const override { return "TextField"; }
    std::string describe() const override { return text_; }

    static constexpr float kPadding = 12;

  protected:
    bool touchBegan(Touch& touch) override;
    void touchEnded(Touch& touch) override;

  private:
    void replaceText(std::u32string codepoints, bool notify);
    void refresh();
    float measure(const std::string& text);
    void watchOutsideTouches(bool on);

    NineSliceSprite* background_ = nullptr;
    ClipNode* clip_ = nullptr;
    Label* label_ = nullptr;
    Label* placeholder_ = nullptr;
    ColorLayer* caretNode_ = nullptr;
    Retained<Label> measurer_;
    Retained<TouchHandler> outside_;

    std::string text_;
    std::u32string codepoints_;
    std::string composition_;
    int caret_ = 0;
    int maxLength_ = 0;
    ReturnKey returnKey_ = ReturnKey::Default;
    TextAlign align_ = TextAlign::Left;
    std::string fontFile_;
    float fontSize_ = 24;
    bool editing_ = false;
    TextFieldDelegate* delegate_ = nullptr;
};

}  // namespace engine
