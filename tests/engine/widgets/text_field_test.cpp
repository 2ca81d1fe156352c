// Text fields: focus by tap, typing within a maximum length counted in code points (Japanese
// text), deleting and caret keys, the input method's composition, the placeholder, the delegate's
// call-backs in order, and the ways editing ends.
#include "engine/widgets/text_field.h"

#include <gtest/gtest.h>

#include "engine/core/stage.h"
#include "engine/widgets/sdl_text_events.h"
#include "widget_test_support.h"

using namespace engine;
using namespace engine::test;

namespace {

// Drives a text field with simulated taps, typed text and key presses, then checks its text, caret
// and focus. The recorder turns the delegate's call-backs into strings in one list, so a single
// comparison checks both which calls came and in what order. The fixture puts a 500 x 80 field
// into the running scene before a test's body starts. Typing and keys act only while a field holds
// the focus, so a test first taps the field or calls beginEditing().
struct Recorder : TextFieldDelegate {
    std::vector<std::string> calls;
    void editingBegan(TextField*) override { calls.push_back("began"); }
    void textChanged(TextField*, const std::string& text) override {
        calls.push_back("changed " + text);
    }
    void returnPressed(TextField*) override { calls.push_back("return"); }
    void editingEnded(TextField*) override { calls.push_back("ended"); }
};

class TextFieldTest : public WidgetTest {
  protected:
    TextFieldTest() {
        // Registered before the field is created, which asks for it by name. The size differs from
        // the field's, so the empty-size test can tell the two apart.
        addSolidFrame("bg_editbox.png", 60, 30, 0xFFFFFFFF);
        field = TextField::create({500, 80}, "bg_editbox.png");
        field->setPosition(375, 667);
        field->setFont(kFont, 36);
        field->setTextColor({0, 0, 0, 255});
        field->setPlaceholder("ヒカル");
        field->setPlaceholderColor({128, 128, 128, 255});
        field->setAlignment(TextAlign::Center);
        field->setReturnKey(ReturnKey::Done);
        field->setDelegate(&recorder);
        scene->addChild(field);
    }
    // The recorder dies before the base's harness, so the field must forget it first or a late
    // call-back would reach a destroyed object. `field` therefore has to point to a live field
    // when a test ends.
    ~TextFieldTest() override { field->setDelegate(nullptr); }

    TextField* field = nullptr;
    Recorder recorder;
};

TEST_F(TextFieldTest, TapFocusesTypingAndEnterEndInOrder) {
    EXPECT_TRUE(field->isPlaceholderShown());
    tap({375, 667});
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(TextField::focused(), field);
    harness.typeText("ゆき");
    EXPECT_FALSE(field->isPlaceholderShown());
    harness.pressKey(Key::Backspace);
    harness.pressKey(Key::Enter);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(TextField::focused(), nullptr);
    EXPECT_EQ(field->text(), "ゆ");
    // The two kana typed in one call give one change, Backspace takes a whole kana (three bytes),
    // and return is reported before the end of editing.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"began", "changed ゆき", "changed ゆ", "return", "ended"}));
    harness.typeText("x");  // no focus: dropped
    EXPECT_EQ(field->text(), "ゆ");
}

TEST_F(TextFieldTest, MaximumLengthCountsCodePointsNotBytes) {
    field->setMaxLength(5);
    field->beginEditing();
    harness.typeText("あいうえ");  // 4 code points, 12 bytes
    EXPECT_EQ(field->length(), 4);
    harness.typeText("おかき");  // only one more fits
    EXPECT_EQ(field->text(), "あいうえお");
    harness.typeText("く");
    EXPECT_EQ(field->text(), "あいうえお");
    // One call for the start and two for the changes to 4 and 5 code points; く found the field
    // full and added none.
    EXPECT_EQ(recorder.calls.size(), 3u) << "a refused insertion changes nothing";
    harness.typeText("𠮷");  // outside the basic plane: one code point, four bytes
    EXPECT_EQ(field->length(), 5);
    harness.pressKey(Key::Backspace);
    harness.typeText("𠮷");
    EXPECT_EQ(field->text(), "あいうえ𠮷");
    field->setText("一二三四五六七");
    EXPECT_EQ(field->text(), "一二三四五");
    field->setMaxLength(3);
    EXPECT_EQ(field->text(), "一二三");
}

TEST_F(TextFieldTest, CaretKeysEditInTheMiddle) {
    field->setText("ABCD");
    field->beginEditing();
    EXPECT_EQ(field->caret(), 4);
    // The caret goes from 4 to 2, so 日本 lands between B and C and leaves the caret at 4, where
    // Delete takes the C after it.
    harness.pressKey(Key::Left);
    harness.pressKey(Key::Left);
    harness.typeText("日本");
    EXPECT_EQ(field->text(), "AB日本CD");
    harness.pressKey(Key::Delete);
    EXPECT_EQ(field->text(), "AB日本D");
    harness.pressKey(Key::Home);
    harness.pressKey(Key::Backspace);  // nothing before the caret
    harness.pressKey(Key::Delete);
    EXPECT_EQ(field->text(), "B日本D");
    // B日本D is 8 bytes but 4 code points, so the caret counts code points.
    harness.pressKey(Key::End);
    EXPECT_EQ(field->caret(), 4);
}

TEST_F(TextFieldTest, CompositionShowsAtTheCaretUntilCommitted) {
    field->beginEditing();
    harness.typeText("名前");
    // The composition is kept apart from the text and joined to it for display; a commit replaces
    // it, so ひかる gives way to 光.
    field->setComposition("ひかる");
    EXPECT_EQ(field->text(), "名前");
    EXPECT_EQ(field->displayedText(), "名前ひかる");
    EXPECT_FALSE(field->isPlaceholderShown());
    harness.typeText("光");  // the input method commits its conversion
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(field->text(), "名前光");
    field->setText("");
    field->setComposition("か");
    EXPECT_FALSE(field->isPlaceholderShown()) << "composed text hides the placeholder";
    field->setComposition("");
    EXPECT_TRUE(field->isPlaceholderShown());
}

TEST_F(TextFieldTest, LineBreaksControlsAndMalformedBytesAreDropped) {
    field->beginEditing();
    harness.typeText("a\nb\tc\x01");
    EXPECT_EQ(field->text(), "abc");
    // The pieces are joined with + because a hex escape swallows the hex digits after it: \xc3e
    // would be one escape. They hold a byte UTF-8 never uses, a lead byte without its
    // continuation, a three-byte sequence cut short, an encoded surrogate and an overlong form.
    field->setText(std::string("d\xff\xc3") + "e\xe3\x81" + "\xed\xa0\x80" + "\xc0\xaf" + "f");
    const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
    EXPECT_EQ(field->text().substr(0, 1 + bad.size()), "d" + bad) << "malformed bytes are marked";
    EXPECT_EQ(field->text().back(), 'f');
}

TEST_F(TextFieldTest, EditingEndsOnATouchOutsideWhichStillReachesItsTarget) {
    listenBeneath();
    field->beginEditing();
    tap({375, 200});
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(beneath.size(), 2u);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began", "ended"}));
    tap({375, 667});
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(beneath.size(), 2u) << "a tap on the box is the box's own";
    harness.pressKey(Key::Escape);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(recorder.calls.back(), "ended");
}

TEST_F(TextFieldTest, LeavingTheStageEndsEditingAndDropsTheFocus) {
    field->beginEditing();
    // The extra reference keeps the field alive after the scene lets go of it, so that its state
    // can still be read.
    field->retain();
    field->removeFromParent();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(harness.stage().textFocus(), nullptr);
    EXPECT_EQ(recorder.calls.back(), "ended");
    field->setDelegate(nullptr);
    field->release();
    field = TextField::create({10, 10});  // for the fixture's tear-down
}

TEST_F(TextFieldTest, SdlTextEventsReachTheFocusedField) {
    field->beginEditing();
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, "ひか", sizeof e.edit.text);
    EXPECT_TRUE(forwardSdlTextEvent(e));
    EXPECT_EQ(field->composition(), "ひか") << "the composition shows at once";
    // SDL_Event is a union, so clearing it keeps bytes of the last event out of the next one's
    // fields.
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "光", sizeof e.text.text);
    EXPECT_TRUE(forwardSdlTextEvent(e));
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    EXPECT_TRUE(forwardSdlTextEvent(e));
    e.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(forwardSdlTextEvent(e)) << "plain keys arrive as text input";
    EXPECT_EQ(field->text(), "") << "typed text and keys are queued for the next frame";
    // One frame handles both in the order queued: 光 goes in first, then Return ends the editing.
    harness.advanceFrames(1);
    EXPECT_EQ(field->text(), "光");
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(recorder.calls.back(), "ended");
}

TEST_F(TextFieldTest, EmptySizeTakesTheBackgroundsOwn) {
    EXPECT_EQ(TextField::create({}, "bg_editbox.png")->contentSize(), Size(60, 30));
}

TEST_F(TextFieldTest, SecondFieldTakesTheFocusFromTheFirst) {
    TextField* other = TextField::create({500, 80});
    other->setPosition(375, 300);
    scene->addChild(other);
    // Gives the first field the focus, so that the tap below has one to take away.
    field->beginEditing();
    tap({375, 300});
    EXPECT_TRUE(other->isEditing());
    EXPECT_FALSE(field->isEditing());
    harness.typeText("b");
    EXPECT_EQ(other->text(), "b");
    EXPECT_EQ(field->text(), "");
}

}  // namespace
