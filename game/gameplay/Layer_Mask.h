// Layer_Mask: the veil the story player lays over the stage for a veil step, for the question of
// a choice and for a full-screen picture. It covers the phone screen with a coloured veil (black
// unless the step's kind names a colour), shows the step's text in the middle — whole, or letter
// by letter with a call-back when the last letter is in — and carries its own pause and backlog
// buttons. It takes no touches itself: taps fall through to the story player, which completes the
// text and moves the story on.
//
// The picture kind hides the buttons and the text and shows the named picture over the phone
// screen instead; a picture no loaded sheet holds leaves the words "Show image" on the screen.
#pragma once

#include <functional>
#include <string>

#include "game/base/Layer_Base.h"
#include "game/storydata/ActionId.h"

namespace engine {
class ImageButton;
class Label;
}  // namespace engine

class Layer_Mask : public Layer_Base {
  public:
    static constexpr int kTagPauseButton = 108;
    static constexpr int kTagLogButton = 109;
    static constexpr int kZButtons = 5;
    static constexpr int kZText = 4;
    // Where the pause menu and the backlog go in the story player (its menus' z-order).
    static constexpr int kZMenuInParent = 11;
    // The veil's opacity for the kinds that show their text at once (the stage shows through).
    static constexpr uint8_t kSeeThroughOpacity = 205;
    static constexpr const char* kMissingPictureText = "Show image";

    // The veil for a step: its text (with the hero placeholder), its kind, the picture name
    // (without ".png") for a picture step, and the call-back of a letter-by-letter text (may be
    // empty). Null when set-up fails.
    static Layer_Mask* create(const std::string& text, ActionId kind,
                              const std::string& pictureName, Callback onTextShown);

    using Layer_Base::init;
    // Stores the four values, then builds the layer through Layer_Base's set-up.
    virtual bool init(const std::string& text, ActionId kind, const std::string& pictureName,
                      Callback onTextShown);
    void constructLayout() override;

    // Opens the pause menu in the story player (the parent) at z-order 10.
    void onClickPauseMenu(engine::Node* sender);
    // Opens the backlog in the story player at z-order 10, unless the current scene has not
    // begun (its stored step is 0).
    void onClickLogMenu(engine::Node* sender);

    std::string typeName() const override { return "Layer_Mask"; }

    // The text label in the middle of the veil (for the story player's tests and tools).
    engine::Label* textLabel() const { return textLabel_; }
    // Lays the text out again at the player's text size and contrast (they may have changed).
    void applyTextOptions();

    std::string maskText;
    std::string pictureName;
    Callback onTextShown;
    ActionId maskKind = ActionId::MaskNarration;

  private:
    engine::ImageButton* addMenuButton(const std::string& image, const std::string& icon,
                                       const std::string& caption, int tag);
    void addTextLabel();
    void showPicture();
    void startTextEffect();

    engine::Label* textLabel_ = nullptr;
};
