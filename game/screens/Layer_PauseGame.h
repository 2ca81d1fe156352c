// Layer_PauseGame: the pause menu over the story. Its three buttons open the settings, the quit
// confirmation or the term dictionary in its place (each added to the menu's parent, the menu
// removed); its close button removes it and the story goes on. It stops nothing in the story:
// it only swallows every touch while it is open.
#pragma once

#include "game/base/Layer_Base.h"

namespace engine {
class ImageButton;
}

class Layer_PauseGame : public Layer_Base {
  public:
    static constexpr const char* kTitle = "一時停止";
    static constexpr const char* kSettingFrame = "btn_blue_small.png";
    static constexpr const char* kQuitFrame = "btn_gray_small.png";
    static constexpr const char* kDictionaryFrame = "btn_yellow_small.png";
    static constexpr const char* kSettingCaption = "設定";
    static constexpr const char* kQuitCaption = "中断";
    static constexpr const char* kDictionaryCaption = "用語\n辞典";
    static constexpr const char* kNoDictionaryMessage = "ストーリーを読み進めると追加されます。";
    static constexpr float kButtonGap = 20;

    static Layer_PauseGame* create();

    void constructLayout() override;

    void onClickCloseMenu(engine::Node* sender);
    void onClickSettingMenu(engine::Node* sender);
    void onClickStopGamePlayMenu(engine::Node* sender);
    void onClickDictionaryMenu(engine::Node* sender);

    std::string typeName() const override { return "Layer_PauseGame"; }

    // The plate and the buttons, for layout checks.
    engine::Node* plate() const { return plate_; }
    engine::ImageButton* closeButton() const { return close_; }
    engine::ImageButton* settingButton() const { return setting_; }
    engine::ImageButton* quitButton() const { return quit_; }
    engine::ImageButton* dictionaryButton() const { return dictionary_; }

  private:
    engine::Node* plate_ = nullptr;
    engine::ImageButton* close_ = nullptr;
    engine::ImageButton* setting_ = nullptr;
    engine::ImageButton* quit_ = nullptr;
    engine::ImageButton* dictionary_ = nullptr;
};
