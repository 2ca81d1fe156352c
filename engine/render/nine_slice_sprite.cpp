// NineSliceSprite: nine quads from the nine-patch picture, stretched to the content size.
#include "engine/render/nine_slice_sprite.h"

#include "engine/core/canvas.h"
#include "engine/render/draw_util.h"
#include "engine/resources/frame_cache.h"

namespace engine {

NineSliceSprite* NineSliceSprite::create(const std::string& frameOrFile) {
    auto frame = FrameCache::instance().find(frameOrFile);
    return frame ? createWithFrame(std::move(frame)) : nullptr;
}

NineSliceSprite* NineSliceSprite::createWithFrame(std::shared_ptr<SpriteFrame> frame) {
    if (!frame) return nullptr;
    return createAutoreleased<NineSliceSprite>(std::move(frame));
}

bool NineSliceSprite::init(std::shared_ptr<SpriteFrame> frame) {
    frame_ = std::move(frame);
    // A frame without a texture yields no picture, and init then fails.
    picture_ = frame_ ? ninePatchOf(*frame_) : nullptr;
    if (!picture_) return false;
    // A copy, so setInsets changes this sprite alone and not the picture shared with others.
    insets_ = picture_->insets;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(pictureSize());
    return true;
}

void NineSliceSprite::setInsets(Insets insets) {
    // Nothing to rebuild: draw works out the grid from the insets each time.
    insets_ = insets;
}

Size NineSliceSprite::pictureSize() const {
    if (!picture_) return {};
    return {static_cast<float>(picture_->picture.width()),
            static_cast<float>(picture_->picture.height())};
}

std::string NineSliceSprite::describe() const {
    return frame_ ? frame_->name() : std::string();
}

void NineSliceSprite::draw(Canvas& canvas, const DrawContext& ctx) {
    const Size box = contentSize();
    const Size pic = pictureSize();
    // Also covers a missing picture, whose size is empty, before picture_ is dereferenced below.
    if (box.width <= 0 || box.height <= 0 || pic.width <= 0 || pic.height <= 0) return;
    // Source columns and rows (texels, y down) and target columns and rows (node space, y up).
    float l = insets_.left, r = insets_.right, t = insets_.top, b = insets_.bottom;
    float sx[4] = {0, l, pic.width - r, pic.width};
    // Runs downwards in value because row 0 is the bottom of the node but the last rows of the
    // picture: height 30 with t = b = 10 gives 30, 20, 10, 0.
    float sy[4] = {pic.height, pic.height - b, t, 0};  // bottom to top
    // Both borders of an axis shrink by one factor so they just meet. With l = r = 10 in a box 10
    // wide, kx is 0.5 and dx becomes 0, 5, 5, 10, which leaves the middle column empty.
    float kx = l + r > box.width ? box.width / (l + r) : 1.0f;
    float ky = t + b > box.height ? box.height / (t + b) : 1.0f;
    float dx[4] = {0, l * kx, box.width - r * kx, box.width};
    float dy[4] = {0, b * ky, box.height - t * ky, box.height};
    Quad quads[9];
    int n = 0;
    const Color4 color = quadColor(ctx);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Cells with no extent in the target or the picture are dropped, as with a zero inset
            // or insets that meet. Quads are packed, so n may end below 9.
            if (dx[col + 1] <= dx[col] || dy[row + 1] <= dy[row]) continue;
            if (sx[col + 1] <= sx[col] || sy[row] <= sy[row + 1]) continue;
            Quad& q = quads[n++];
            q.corners[0] = ctx.world.apply({dx[col], dy[row]});
            q.corners[1] = ctx.world.apply({dx[col + 1], dy[row]});
            q.corners[2] = ctx.world.apply({dx[col + 1], dy[row + 1]});
            q.corners[3] = ctx.world.apply({dx[col], dy[row + 1]});
            // Texels follow the same corner order as above, from lower left round to upper left; a
            // mismatch would flip or twist the cell.
            q.texels[0] = {sx[col], sy[row]};
            q.texels[1] = {sx[col + 1], sy[row]};
            q.texels[2] = {sx[col + 1], sy[row + 1]};
            q.texels[3] = {sx[col], sy[row + 1]};
            q.color = color;
        }
    }
    PixelSource source = picture_->source();
    canvas.drawQuads(&source, quads, static_cast<size_t>(n));
}

}  // namespace engine
