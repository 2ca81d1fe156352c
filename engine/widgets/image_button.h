// ImageButton: a button drawn from pictures — normal, pressed and disabled, each a sprite-frame
// name or a picture file (the frame cache resolves both); a missing pressed or disabled picture
// falls back to the normal one. It may carry a title (a label in a font, size and colour, or any
// node given as the title), shown centred on the pictures.
//
// Touch: a touch that begins on the button is claimed and swallowed. While the finger stays on
// the button it shows pressed and zoomed a little (the pictures and the title; children added by
// the caller keep their scale); lifting it there clicks, moving off un-presses it (moving back on
// presses it again), and a cancelled touch or one that a scrolling area takes over does not
// click. A disabled button shows its disabled picture and claims no touches.
//
// Alpha hit test (off by default): the button is then only where its normal picture is at least
// half opaque, so a round button takes no touch in its transparent corners (that touch goes to
// what lies beneath) and of two overlapping round buttons only the one drawn at a point takes it.
// The picture's shape comes from a one-bit mask its texture keeps; the plain kind only.
//
// Hover (off unless the host drives it with setHovered): while a pointer rests on the button its
// picture is lit a little and the face grows slightly, eased in and out. It is a channel of its
// own: the face's scale is the press zoom times the hover zoom, and scaling of the button node
// itself (entrance pulses, a keyboard highlight) multiplies both, so no one of them undoes
// another. A button leaving the stage drops its hover at once.
//
// The stretchable kind draws its pictures nine-sliced over the content size set by the caller;
// the plain kind takes the normal picture's size.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/widgets/widget.h"

namespace engine {

class Label;
class SpriteFrame;

class ImageButton : public Widget {
  public:
    using ClickHandler = std::function<void(Node* sender)>;

    static ImageButton* create(const std::string& normal, const std::string& pressed = {},
                               const std::string& disabled = {});
    // A nine-sliced button of the given size.
    static ImageButton* createStretchable(const std::string& normal, Size size,
                                          const std::string& pressed = {},
                                          const std::string& disabled = {});
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              bool stretchable, Size size);

    void setImages(const std::string& normal, const std::string& pressed = {},
                   const std::string& disabled = {});
    const std::string& normalImage() const { return names_[0]; }
    bool hasNormalImage() const { return images_[0] != nullptr; }
    bool isStretchable() const { return stretchable_; }
    void setContentSize(Size size) override;

    // Title as a label; the first call makes the label, later calls change it.
    void setTitle(const std::string& text, const std::string& fontFile, float fontSize,
                  Color4 color = {255, 255, 255, 255});
    void setTitleText(const std::string& text);
    std::string titleText() const;
    void setTitleColor(Color4 color);
    // Any node as the title (replaces a label title); null removes the title.
    void setTitleNode(Node* title);
    Node* titleNode() const { return title_; }
    Label* titleLabel() const;  // null when there is no label title

    void onClick(ClickHandler handler) { onClick_ = std::move(handler); }
    void setActionTag(int tag) { actionTag_ = tag; }
    int actionTag() const { return actionTag_; }
    // Extra scale while pressed: 0.1 shows the pictures at 110 %.
    void setPressZoom(float extra);
    float pressZoom() const { return pressZoom_; }
    bool isPressed() const { return pressed_; }
    void setHovered(bool on);
    bool isHovered() const { return hovered_; }
    // Extra scale while hovered: 0.04 shows the face at 104 % (times any press zoom).
    static constexpr float kDefaultHoverZoom = 0.04f;  // the face grows by 4% under the mouse
    void setHoverZoom(float extra);
    float hoverZoom() const { return hoverZoom_; }
    // How far the hover look has come in, 0 (none) to 1 (fully lit).
    float hoverLevel() const { return hoverLevel_; }
    // The picture shown in the current state (normal, pressed or disabled), or null.
    Node* shownPicture() const;
    void setAlphaHitTest(bool on);
    bool alphaHitTest() const { return alphaHitTest_; }
    bool hitTest(Vec2 world) const override;

    std::string typeName() const override { return "ImageButton"; }
    std::string describe() const override;

    static constexpr double kZoomSeconds = 0.05;
    static constexpr double kHoverSeconds = 0.08;
    // The share of the picture's own colour added over it when fully hovered.
    static constexpr float kHoverLight = 0.22f;

  protected:
    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;
    void enabledChanged() override;
    void onStageExit() override;

  private:
    class HoverLight;
    Node* makeImage(const std::string& name) const;
    void setPressed(bool on);
    void refreshLook();
    void centreFace();
    void takeShapeFrame();
    void easeFace();
    void applyFaceScale();

    Node* face_ = nullptr;  // holds the pictures and the title; zoomed while pressed
    Node* images_[3] = {nullptr, nullptr, nullptr};
    std::string names_[3];
    Node* title_ = nullptr;
    bool stretchable_ = false;
    Node* light_ = nullptr;  // draws the hover light over the picture; made on the first hover
    bool pressed_ = false;
    bool hovered_ = false;
    float pressZoom_ = 0.1f;
    float hoverZoom_ = kDefaultHoverZoom;
    float pressLevel_ = 0;  // 0..1, eased towards pressed_
    float hoverLevel_ = 0;  // 0..1, eased towards hovered_
    int actionTag_ = 0;
    bool alphaHitTest_ = false;
    std::shared_ptr<SpriteFrame> shapeFrame_;  // the normal picture's frame, while alpha-tested
    ClickHandler onClick_;
};

}  // namespace engine
