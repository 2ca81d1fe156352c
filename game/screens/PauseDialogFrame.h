// The frame shared by the pause menu and the quit confirmation: a touch handler that claims and
// swallows every touch (so nothing beneath the dialog can be tapped), a black dim over the whole
// view that fades to half, the popup plate centred on the phone screen with the dialog's title
// near its top, a close button standing on the plate's top right corner, and the dialog's own
// buttons with their caption and entrance pulse.
#pragma once

#include <functional>
#include <string>

namespace engine {
class ColorLayer;
class ImageButton;
class Label;
class Node;
class Sprite;
}  // namespace engine
class Layer_Base;

namespace pause_dialog {

using ClickHandler = std::function<void(engine::Node* sender)>;

inline constexpr const char* kFont = "fonts/NotoSerifJP-Black.otf";
inline constexpr const char* kMessageFont = "fonts/NotoSerifJP-Light.otf";
inline constexpr float kFontSize = 36;
inline constexpr const char* kPlateFrame = "bg_popup_large.png";
inline constexpr const char* kCloseFrame = "btn_popupclose.png";
inline constexpr int kZDim = 1;
inline constexpr int kZPlate = 3;
inline constexpr int kZMessage = 4;
inline constexpr int kZButtons = 5;
inline constexpr double kDimSeconds = 0.3;
inline constexpr unsigned char kDimOpacity = 128;
inline constexpr float kTitleTopMargin = 50;

struct Frame {
    engine::ColorLayer* dim = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Label* title = nullptr;  // a child of the plate
    engine::ImageButton* close = nullptr;
};

// Builds the common frame on `dialog`, whose Layer_Base::constructLayout has run.
Frame buildFrame(Layer_Base* dialog, const std::string& title, ClickHandler onClose);

// A button with a caption, added to `dialog` at the buttons' z-order with the entrance pulse;
// the caller places it.
engine::ImageButton* addButton(Layer_Base* dialog, const std::string& frame,
                               const std::string& caption, ClickHandler onClick);

}  // namespace pause_dialog
