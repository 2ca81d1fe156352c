// Layer_ChangeName: the dialog over the settings screen that renames the hero. The player edits
// the name in a one-line text box (at most 50 characters; a gray "ヒカル" shows while it is
// empty), confirms it with "決定" and then "はい", and the name is stored and announced with
// "name_event_change_username" so that a story underneath shows it at once. "いいえ" goes back to
// editing with the typed text kept; the close button leaves the name as it was. An empty name is
// refused with a message box. Enter in the box presses 決定.
#pragma once

#include <string>

#include "engine/widgets/text_field.h"
#include "game/base/Layer_Base.h"

namespace engine {
class ImageButton;
class Label;
}  // namespace engine

class Layer_ChangeName : public Layer_Base, public engine::TextFieldDelegate {
  public:
    static constexpr const char* kEventChangeUserName = "name_event_change_username";
    static constexpr const char* kEmptyNameMessage = "Username cannot be empty";
    static constexpr const char* kEmptyNameTitle = "Warning";
    static constexpr const char* kPlaceholder = "ヒカル";
    static constexpr int kMaxNameLength = 50;
    static constexpr int kTagPlaceholder = 114;
    static constexpr int kZConfirmText = 4;
    static constexpr int kZButtons = 5;

    static Layer_ChangeName* create();

    void constructLayout() override;

    void onClickCloseMenu(engine::Node* sender);
    void onClickChangeNameMenu(engine::Node* sender);
    void onClickOkMenu(engine::Node* sender);
    void onClickCancelMenu(engine::Node* sender);

    // The text box's call-backs: a change of the text shows or hides the placeholder; Enter
    // presses 決定.
    void editingBegan(engine::TextField* field) override;
    void textChanged(engine::TextField* field, const std::string& text) override;
    void returnPressed(engine::TextField* field) override;
    void editingEnded(engine::TextField* field) override;

    std::string typeName() const override { return "Layer_ChangeName"; }

    engine::TextField* nameEditBox = nullptr;
    engine::ImageButton* decideButton = nullptr;
    engine::ImageButton* yesButton = nullptr;
    engine::ImageButton* noButton = nullptr;
    engine::Label* confirmQuestionLabel = nullptr;
    engine::Label* confirmNoteLabel = nullptr;

  private:
    void showConfirmation(bool confirming);
    void refreshPlaceholder();
};
