// ImageButton: the pictures of each state, the title, pressing, zooming and clicking.
#include "engine/widgets/image_button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/canvas.h"
#include "engine/render/label.h"
#include "engine/render/nine_slice_sprite.h"
#include "engine/render/sprite.h"
#include "engine/resources/sprite_frame.h"

namespace engine {

namespace {

// A button widget that keeps its pictures, hover light and title under one face node, so that a
// zoom scales them together while the content size stays as it is. Touches and hovering set
// pressed_ and hovered_. refreshLook() then makes one picture visible, and easeFace() moves two
// levels between 0 and 1 from which applyFaceScale() computes the scale. The light reads the
// visible picture and the hover level afresh at each draw. A click is reported when a touch ends
// inside while the button is still pressed.
constexpr const char* kEaseTimer = "button-face";

// A canvas that adds what is drawn through it to the target as light.
class LightingCanvas final : public Canvas {
  public:
    explicit LightingCanvas(Canvas& target) : target_(target) {}
    void beginFrame(Color4 clear) override { target_.beginFrame(clear); }
    void endFrame() override { target_.endFrame(); }
    void drawQuads(const PixelSource* source, const Quad* quads, size_t count) override {
        target_.drawQuads(source, quads, count, BlendMode::Additive);
    }
    // The caller's blend mode is dropped on purpose: a picture that asks for its own mode must
    // still come out as light.
    void drawQuads(const PixelSource* source, const Quad* quads, size_t count,
                   BlendMode /*mode*/) override {
        target_.drawQuads(source, quads, count, BlendMode::Additive);
    }
    void pushClip(Rect design) override { target_.pushClip(design); }
    void popClip() override { target_.popClip(); }
    Rect visibleArea() const override { return target_.visibleArea(); }

  private:
    Canvas& target_;
};

}  // namespace

// The hover light: the button's shown picture drawn once more over itself as added light, as
// strong as the hover has come in. It sits in the face with the pictures, under the title.
class ImageButton::HoverLight final : public Node {
  public:
    bool init(const ImageButton* button) {
        button_ = button;
        return true;
    }
    std::string typeName() const override { return "HoverLight"; }

    // Draws the picture by hand, outside the normal walk over the children, so the picture's own
    // transform, opacity and tint have to be combined with the context here. At hover level 0
    // nothing is drawn, and the node can stay in the face.
    void draw(Canvas& canvas, const DrawContext& ctx) override {
        Node* picture = button_->shownPicture();
        const float strength = button_->hoverLevel() * kHoverLight;
        if (picture == nullptr || !picture->isVisible() || strength <= 0) return;
        DrawContext lit;
        lit.world = ctx.world * picture->nodeToParent();
        lit.opacity = ctx.opacity * (picture->opacity() / 255.0f) * strength;
        const Color3 own = picture->color();
        // Multiplies two channels where 255 stands for 1, rounding to the nearest: 128 by 128
        // gives (16384 + 127) / 255 = 64, and 255 leaves the other value unchanged.
        const auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
        lit.tint = {mul(own.r, ctx.tint.r), mul(own.g, ctx.tint.g), mul(own.b, ctx.tint.b)};
        LightingCanvas light(canvas);
        picture->draw(light, lit);
    }

  private:
    const ImageButton* button_ = nullptr;  // the button whose face holds this node
};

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
    // Has to exist before setImages(), which adds the pictures to it.
    face_ = Node::create();
    addChild(face_);
    setTouchEnabled(true);
    setImages(normal, pressed, disabled);
    // Comes after setImages(), which sizes a new button from its normal picture; a size with a
    // zero or negative side leaves that natural size in place.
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
    // Copied first, because an argument may refer to an entry of names_ that the loop below
    // overwrites.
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
                // makeImage() has already stretched this sprite to the current content size, so
                // its natural size must come from the picture itself.
                if (auto* n = dynamic_cast<NineSliceSprite*>(images_[i]))
                    natural = n->pictureSize();
            }
        }
        images_[i]->setPosition(0, 0);
        face_->addChild(images_[i], 0);
    }
    // A stretchable button of 200 by 60 keeps that size when its pictures are swapped; a plain one
    // takes the size of the new normal picture.
    if (!stretchable_ || keep.width <= 0 || keep.height <= 0)
        setContentSize(natural);
    else
        setContentSize(keep);
    // Both calls depend on the new pictures: the shape frame still belongs to the old normal
    // picture, and only one of the new ones may stay visible.
    takeShapeFrame();
    refreshLook();
}

void ImageButton::setAlphaHitTest(bool on) {
    alphaHitTest_ = on;
    takeShapeFrame();
}

// A null shape frame means that the whole rectangle counts as hit. That is the case with the alpha
// test off, for stretchable buttons and without a normal sprite. The mask is requested here, ahead
// of the first hitTest().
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
    // Scales from content units to picture pixels and flips y. With a box 100 high and a picture
    // 50 high, local y 90 gives (100 - 90) * 50 / 100, row 5 from the top.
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
    // face_ is null until init() creates it.
    if (face_) face_->setPosition(contentSize().width / 2, contentSize().height / 2);
}

void ImageButton::setTitle(const std::string& text, const std::string& fontFile, float fontSize,
                           Color4 color) {
    // A title node that is not a Label reads as null here, so it is replaced by a new label. If
    // the label cannot be created, the present title stays.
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

// The old title goes first in every case, so passing null or a node that already has a parent
// leaves the button without a title. The title shares z 1 with the hover light and is drawn above
// it by being added later.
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

// A state without a picture of its own falls back to the normal one. A disabled button does not
// show the pressed picture even while pressed_ is set.
void ImageButton::refreshLook() {
    Node* shown = images_[0];
    if (!isEnabled() && images_[2])
        shown = images_[2];
    else if (isEnabled() && pressed_ && images_[1])
        shown = images_[1];
    for (Node* image : images_)
        if (image) image->setVisible(image == shown);
}

// Relies on refreshLook() leaving at most one picture visible.
Node* ImageButton::shownPicture() const {
    for (Node* image : images_)
        if (image && image->isVisible()) return image;
    return nullptr;
}

void ImageButton::setPressed(bool on) {
    // touchMoved() calls this for every movement, so an unchanged state must not start the easing
    // again.
    if (pressed_ == on) return;
    pressed_ = on;
    refreshLook();
    easeFace();
}

void ImageButton::setPressZoom(float extra) {
    pressZoom_ = extra;
    applyFaceScale();
}

void ImageButton::setHovered(bool on) {
    if (hovered_ == on) return;
    hovered_ = on;
    // Created at the first hover and then kept, so buttons that are never hovered carry no extra
    // node.
    if (on && light_ == nullptr) {
        light_ = createAutoreleased<HoverLight>(this);
        face_->addChild(light_, 1);  // before any title, which is added later at the same z
        if (title_) title_->setZOrder(1);  // keeps the title above the light
    }
    easeFace();
}

void ImageButton::setHoverZoom(float extra) {
    hoverZoom_ = extra;
    applyFaceScale();
}

void ImageButton::enabledChanged() {
    refreshLook();
}

void ImageButton::onStageExit() {
    Widget::onStageExit();
    // A button that leaves the stage comes back unlit, whoever was hovering it.
    hovered_ = false;
    // Set at once instead of eased, so no fading light is left over for the return to the stage.
    hoverLevel_ = 0;
    applyFaceScale();
}

// Eases the press and hover levels towards their states, one step a frame, and scales the face
// from them; the timer ends once both have arrived.
void ImageButton::easeFace() {
    every(kEaseTimer, 0, [this](float dt) {
        const auto towards = [dt](float level, bool on, double seconds) {
            // The step is the share of the full time that this frame covers: with 0.02 s frames
            // and a 0.1 s ease it is 0.2, so the level arrives after about five frames.
            const float step = static_cast<float>(dt / seconds);
            return on ? std::min(1.0f, level + step) : std::max(0.0f, level - step);
        };
        pressLevel_ = towards(pressLevel_, pressed_, kZoomSeconds);
        hoverLevel_ = towards(hoverLevel_, hovered_, kHoverSeconds);
        applyFaceScale();
        // Exact comparison works because min and max above end on precisely 1 or 0.
        const bool pressDone = pressLevel_ == (pressed_ ? 1.0f : 0.0f);
        const bool hoverDone = hoverLevel_ == (hovered_ ? 1.0f : 0.0f);
        if (pressDone && hoverDone) cancelTimer(kEaseTimer);
    });
}

void ImageButton::applyFaceScale() {
    // The zooms multiply: 0.1 for the press and 0.05 for the hover, both fully in, give 1.1 * 1.05
    // = 1.155.
    face_->setScale((1 + pressZoom_ * pressLevel_) * (1 + hoverZoom_ * hoverLevel_));
}

bool ImageButton::touchBegan(Touch& touch) {
    if (!isPointInside(touch.location)) return false;
    setPressed(true);
    return true;
}

void ImageButton::touchMoved(Touch& touch) {
    // Sliding off releases the button and sliding back presses it again, within the same touch.
    setPressed(isPointInside(touch.location));
}

void ImageButton::touchEnded(Touch& touch) {
    // Worked out before setPressed(false) clears pressed_. The release also comes before the
    // handler, which may remove the button.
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
    // Gives the normal picture's name, followed by the title in quotes if there is one, as in
    // play.png "Play".
    return title.empty() ? names_[0] : names_[0] + " \"" + title + "\"";
}

}  // namespace engine
