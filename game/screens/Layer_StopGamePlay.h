// Layer_StopGamePlay: the quit confirmation that the pause menu opens. "はい" leaves the story for
// the title screen (the stored scene and step stay as the story last saved them, so the story
// can be continued from there); "いいえ" and the close button remove the dialog and the story
// goes on. Like the pause menu it stops nothing and only swallows every touch.
#pragma once

#include "game/base/Layer_Base.h"

namespace engine {
class ImageButton;
class Label;
}  // namespace engine

class Layer_StopGamePlay : public Layer_Base {
  public:
    static constexpr const char* kTitle = "中断";
    static constexpr const char* kMessage = "中断すると、最初から\nプレイすることになります。";
    static constexpr const char* kYesFrame = "btn_yellow_small.png";
    static constexpr const char* kNoFrame = "btn_blue_small.png";
    static constexpr const char* kYesCaption = "はい";
    static constexpr const char* kNoCaption = "いいえ";
    static constexpr float kButtonHalfGap = 10;
    static constexpr float kButtonDrop = 40;

    static Layer_StopGamePlay* create();

    void constructLayout() override;

    void onClickCloseMenu(engine::Node* sender);
    void onClickStopGamePlayMenu(engine::Node* sender);

    std::string typeName() const override { return "Layer_StopGamePlay"; }

    // The plate, the message and the buttons, for layout checks.
    engine::Node* plate() const { return plate_; }
    engine::Label* message() const { return message_; }
    engine::ImageButton* closeButton() const { return close_; }
    engine::ImageButton* yesButton() const { return yes_; }
    engine::ImageButton* noButton() const { return no_; }

  private:
    engine::Node* plate_ = nullptr;
    engine::Label* message_ = nullptr;
    engine::ImageButton* close_ = nullptr;
    engine::ImageButton* yes_ = nullptr;
    engine::ImageButton* no_ = nullptr;
};
