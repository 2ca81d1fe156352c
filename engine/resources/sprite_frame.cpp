// Sprite frames: where a frame lies in its texture and how it is put back upright.
#include "engine/resources/sprite_frame.h"

#include <cmath>

namespace engine {

namespace {

int roundToInt(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

std::shared_ptr<SpriteFrame> SpriteFrame::create(std::string name, std::shared_ptr<Texture> texture,
                                                 PixelRect rect, bool rotated, Vec2 offset,
                                                 Size originalSize) {
    std::shared_ptr<SpriteFrame> frame(new SpriteFrame());
    frame->name_ = std::move(name);
    frame->texture_ = std::move(texture);
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    return frame;
}

std::shared_ptr<SpriteFrame> SpriteFrame::wholeTexture(std::string name,
                                                       std::shared_ptr<Texture> texture) {
    int w = texture ? texture->width() : 0, h = texture ? texture->height() : 0;
    return create(std::move(name), std::move(texture), PixelRect{0, 0, w, h}, false, Vec2(),
                  Size(static_cast<float>(w), static_cast<float>(h)));
}

PixelRect SpriteFrame::textureRegion() const {
    if (!rotated_) return rect_;
    return PixelRect{rect_.x, rect_.y, rect_.height, rect_.width};
}

PixelRect SpriteFrame::placementInOriginal() const {
    // The offset runs from the untrimmed centre to the trimmed centre with y up; pixel rows run
    // down, hence the minus for y.
    double left = (originalSize_.width - rect_.width) / 2.0 + offset_.x;
    double top = (originalSize_.height - rect_.height) / 2.0 - offset_.y;
    return PixelRect{roundToInt(left), roundToInt(top), rect_.width, rect_.height};
}

void SpriteFrame::uprightTexels(Vec2 out[4]) const {
    const auto x0 = static_cast<float>(rect_.x), y0 = static_cast<float>(rect_.y);
    const auto w = static_cast<float>(rect_.width), h = static_cast<float>(rect_.height);
    if (!rotated_) {
        out[0] = {x0, y0 + h};      // bottom-left
        out[1] = {x0 + w, y0 + h};  // bottom-right
        out[2] = {x0 + w, y0};      // top-right
        out[3] = {x0, y0};          // top-left
        return;
    }
    // Stored turned clockwise: the upright top edge is the stored right edge, read downwards.
    out[0] = {x0, y0};          // bottom-left  -> stored top-left
    out[1] = {x0, y0 + w};      // bottom-right -> stored bottom-left
    out[2] = {x0 + h, y0 + w};  // top-right    -> stored bottom-right
    out[3] = {x0 + h, y0};      // top-left     -> stored top-right
}

Image SpriteFrame::extractUpright() const {
    Image upright(roundToInt(originalSize_.width), roundToInt(originalSize_.height));
    if (!texture_) return upright;
    const Image& source = texture_->image();
    const PixelRect place = placementInOriginal();
    for (int v = 0; v < rect_.height; ++v) {
        for (int u = 0; u < rect_.width; ++u) {
            int x = 0, y = 0;
            storedAt(u, v, &x, &y);
            upright.setPixel(place.x + u, place.y + v, source.pixel(rect_.x + x, rect_.y + y));
        }
    }
    return upright;
}

void SpriteFrame::storedAt(int u, int v, int* x, int* y) const {
    // Upright (u, v) was turned clockwise to (height - 1 - v, u) in the stored region.
    *x = rotated_ ? rect_.height - 1 - v : u;
    *y = rotated_ ? u : v;
}

void SpriteFrame::wantAlphaMask() const {
    if (texture_) texture_->wantAlphaMask(textureRegion());
}

bool SpriteFrame::opaqueAt(int x, int y) const {
    if (!texture_) return false;
    const PixelRect place = placementInOriginal();
    const int u = x - place.x, v = y - place.y;
    if (u < 0 || v < 0 || u >= rect_.width || v >= rect_.height) return false;
    int sx = 0, sy = 0;
    storedAt(u, v, &sx, &sy);
    return texture_->alphaMask(textureRegion()).opaque(sx, sy);
}

}  // namespace engine
