// ImageButton: the pictures of each state, the title, pressing, zooming and clicking.
#include "engine/widgets/image_button.h"

#include <cmath>

#include "engine/core/action.h"
#include "engine/render/label.h"
#include "engine/render/nine_slice_sprite.h"
#include "engine/render/sprite.h"
#include "engine/resources/sprite_frame.h"

namespace engine {

namespace {
constexpr int kZoomActionTag = 0x7a00;
}

ImageButton* ImageButton::create(const std::string& normal, const std::string& pressed,
                                 const std::string& disabled) {
    return createAutoreleased<ImageButton>(normal, pressed, disabled, false, Size{});
}

ImageButton* ImageButton::createStretchable(const std::string& normal, Size size,
                                            const std::string& pressed,
                                            const std::string& disabled) {
    return createAutoreleased<ImageButton>(normal, pressed, disabled, true, size);
}

bool ImageButton::init(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, bool stretchable, Size size) {
    if (!Widget::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    stretchable_ = stretchable;
    face_ = Node::create();
    addChild(face_);
    setTouchEnabled(true);
    setImages(normal, pressed, disabled);
    if (stretchable_ && size.width > 0 && size.height > 0) setContentSize(size);
    return true;
}

Node* ImageButton::makeImage(const std::string& name) const {
    if (name.empty()) return nullptr;
    if (stretchable_) {
        NineSliceSprite* s = NineSliceSprite::create(name);
        if (s) s->setContentSize(contentSize());
        return s;
    }
    return Sprite::create(name);
}

void ImageButton::setImages(const std::string& normal, const std::string& pressed,
                            const std::string& disabled) {
    const std::string names[3] = {normal, pressed, disabled};
    const Size keep = contentSize();
    for (int i = 0; i < 3; ++i) {
        if (images_[i]) images_[i]->removeFromParent();
        names_[i] = names[i];
        images_[i] = nullptr;
    }
    Size natural;
    for (int i = 0; i < 3; ++i) {
        images_[i] = makeImage(names_[i]);
        if (!images_[i]) continue;
        if (i == 0) {
            natural = images_[i]->contentSize();
            if (stretchable_) {
                if (auto* n = dynamic_cast<NineSliceSprite*>(images_[i]))
                    natural = n->pictureSize();
            }
        }
        images_[i]->setPosition(0, 0);
        face_->addChild(images_[i], 0);
    }
    if (!stretchable_ || keep.width <= 0 || keep.height <= 0)
        setContentSize(natural);
    else
        setContentSize(keep);
    takeShapeFrame();
    refreshLook();
}

void ImageButton::setAlphaHitTest(bool on) {
    alphaHitTest_ = on;
    takeShapeFrame();
}

void ImageButton::takeShapeFrame() {
    auto* sprite = dynamic_cast<Sprite*>(images_[0]);
    shapeFrame_ = alphaHitTest_ && !stretchable_ && sprite ? sprite->frame() : nullptr;
    if (shapeFrame_) shapeFrame_->wantAlphaMask();
}

bool ImageButton::hitTest(Vec2 world) const {
    if (!Widget::hitTest(world)) return false;
    if (!shapeFrame_) return true;
    // The normal picture fills the content rectangle at its untrimmed size; rows run down.
    const Vec2 local = toLocal(world);
    const Size picture = shapeFrame_->originalSize();
    const Size box = contentSize();
    if (box.width <= 0 || box.height <= 0) return false;
    const auto x = static_cast<int>(std::floor(local.x * picture.width / box.width));
    const auto y =
        static_cast<int>(std::floor((box.height - local.y) * picture.height / box.height));
    return shapeFrame_->opaqueAt(x, y);
}

void ImageButton::setContentSize(Size size) {
    Widget::setContentSize(size);
    if (stretchable_) {
        for (Node* image : images_)
            if (image) image->setContentSize(size);
    }
    centreFace();
}

void ImageButton::centreFace() {
    if (face_) face_->setPosition(contentSize().width / 2, contentSize().height / 2);
}

void ImageButton::setTitle(const std::string& text, const std::string& fontFile, float fontSize,
                           Color4 color) {
    Label* label = titleLabel();
    if (!label) {
        label = Label::create(text, fontFile, fontSize);
        if (!label) return;
        setTitleNode(label);
    } else {
        label->setFont(fontFile, fontSize);
        label->setText(text);
    }
    label->setTextColor(color);
}

void ImageButton::setTitleText(const std::string& text) {
    if (Label* label = titleLabel()) label->setText(text);
}

std::string ImageButton::titleText() const {
    const Label* label = titleLabel();
    return label ? label->text() : std::string();
}

void ImageButton::setTitleColor(Color4 color) {
    if (Label* label = titleLabel()) label->setTextColor(color);
}

void ImageButton::setTitleNode(Node* title) {
    if (title_) title_->removeFromParent();
    title_ = nullptr;
    if (!title || title->parent()) return;
    title_ = title;
    title_->setPosition(0, 0);
    face_->addChild(title_, 1);
}

Label* ImageButton::titleLabel() const {
    return dynamic_cast<Label*>(title_);
}

void ImageButton::refreshLook() {
    Node* shown = images_[0];
    if (!isEnabled() && images_[2])
        shown = images_[2];
    else if (isEnabled() && pressed_ && images_[1])
        shown = images_[1];
    for (Node* image : images_)
        if (image) image->setVisible(image == shown);
}

void ImageButton::setPressed(bool on) {
    if (pressed_ == on) return;
    pressed_ = on;
    refreshLook();
    face_->stopActionByTag(kZoomActionTag);
    Action* zoom = act::scaleTo(kZoomSeconds, on ? 1 + pressZoom_ : 1.0f);
    zoom->setTag(kZoomActionTag);
    face_->startAction(zoom);
}

bool ImageButton::touchBegan(Touch& touch) {
    if (!isPointInside(touch.location)) return false;
    setPressed(true);
    return true;
}

void ImageButton::touchMoved(Touch& touch) {
    setPressed(isPointInside(touch.location));
}

void ImageButton::touchEnded(Touch& touch) {
    const bool click = pressed_ && isPointInside(touch.location);
    setPressed(false);
    if (click && onClick_) {
        ClickHandler handler = onClick_;  // the handler may replace itself or remove the button
        handler(this);
    }
}

void ImageButton::touchCancelled(Touch& /*touch*/) {
    setPressed(false);
}

std::string ImageButton::describe() const {
    const std::string title = titleText();
    return title.empty() ? names_[0] : names_[0] + " \"" + title + "\"";
}

}  // namespace engine
