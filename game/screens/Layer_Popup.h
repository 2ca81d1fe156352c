// Layer_Popup: the game's modal dialog. A dimmer over what lies beneath, a panel that zooms in
// with a title, a wrapped message, a close button on its top edge and zero to three coloured
// buttons, each with its own call-back. It swallows every touch while it is open and closes by
// removing itself from its parent.
//
// Inside a paged panel (isInsidePanel) the popup lies in the panel's space, whose origin is the
// phone screen's lower-left corner: the panel is centred on the phone screen and the dimmer
// covers the phone screen exactly. Over a full-screen layer the dimmer covers the whole view.
#pragma once

#include <functional>
#include <string>

#include "game/base/Layer_Base.h"

namespace engine {
class ColorLayer;
class ImageButton;
class Label;
class Sprite;
}  // namespace engine

class Layer_Popup : public Layer_Base {
  public:
    using ButtonCallback = std::function<void(engine::Node* sender)>;

    static constexpr const char* kPanelFrame = "bg_popup_large.png";
    static constexpr const char* kCloseFrame = "btn_popupclose.png";
    static constexpr const char* kFirstFrame = "btn_yellow_small.png";
    static constexpr const char* kSecondFrame = "btn_blue_small.png";
    static constexpr const char* kThirdFrame = "btn_gray_small.png";
    static constexpr const char* kTitleFont = "fonts/NotoSerifJP-Black.otf";
    static constexpr const char* kMessageFont = "fonts/NotoSerifJP-Light.otf";
    static constexpr float kTitleFontSize = 36;
    static constexpr float kMessageFontSize = 36;
    static constexpr float kButtonFontSize = 32;
    static constexpr int kZDimmer = 1;
    static constexpr int kZPanel = 3;
    static constexpr unsigned char kDimOpacity = 180;
    static constexpr double kOpenSeconds = 0.3;

    static Layer_Popup* create(bool isInsidePanel, const std::string& title,
                               const std::string& message, const std::string& firstButtonTitle,
                               const std::string& secondButtonTitle,
                               const std::string& thirdButtonTitle,
                               ButtonCallback firstCallback, ButtonCallback secondCallback,
                               ButtonCallback thirdCallback);
    bool init(bool isInsidePanel, const std::string& title, const std::string& message,
              const std::string& firstButtonTitle, const std::string& secondButtonTitle,
              const std::string& thirdButtonTitle, ButtonCallback firstCallback,
              ButtonCallback secondCallback, ButtonCallback thirdCallback);
    using Layer_Base::init;

    void constructLayout() override;

    void onClickCloseMenu(engine::Node* sender);
    void onClickFirstMenu(engine::Node* sender);
    void onClickSecondMenu(engine::Node* sender);
    void onClickThirdMenu(engine::Node* sender);

    // Marks the shown button (1 to 3) that changes nothing, as いいえ does on a question whose
    // other answer cannot be undone: Enter and Esc press it. Without one, Enter presses the
    // first button and Esc the close button.
    void setSafeButton(int number) { safeButton_ = number; }
    // The button Enter presses and the one Esc presses; null when it is not shown.
    engine::ImageButton* defaultButton() const;
    engine::ImageButton* cancelButton() const;

    // Called once when the popup removes itself, whichever button closed it (the archive uses it
    // to put its own controls back above its pages).
    void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

    std::string typeName() const override { return "Layer_Popup"; }

    bool isInsidePanel = false;
    std::string titleText;
    std::string messageText;
    std::string firstButtonTitle;
    std::string secondButtonTitle;
    std::string thirdButtonTitle;
    ButtonCallback firstButtonCallback;
    ButtonCallback secondButtonCallback;
    ButtonCallback thirdButtonCallback;

    // The parts, for layout checks; a button that is not shown is null.
    engine::ColorLayer* dimmer() const { return dimmer_; }
    engine::Sprite* panel() const { return panel_; }
    engine::ImageButton* closeButton() const { return close_; }
    engine::Label* titleLabel() const { return title_; }
    engine::Label* messageLabel() const { return message_; }
    engine::ImageButton* firstButton() const { return buttons_[0]; }
    engine::ImageButton* secondButton() const { return buttons_[1]; }
    engine::ImageButton* thirdButton() const { return buttons_[2]; }

  private:
    int shownButtonCount() const;
    engine::ImageButton* makeButton(const char* frame, const std::string& title,
                                    void (Layer_Popup::*handler)(engine::Node*));
    void placeButtons(int count);
    void pressed(const ButtonCallback& callback);
    void close();

    engine::ColorLayer* dimmer_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::ImageButton* close_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* message_ = nullptr;
    engine::ImageButton* buttons_[3] = {nullptr, nullptr, nullptr};
    std::function<void()> onClosed_;
    bool closed_ = false;
    int safeButton_ = 0;  // 1 to 3; 0 for none
};
