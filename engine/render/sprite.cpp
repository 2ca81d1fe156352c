// Sprite: one frame drawn as one quad from its sheet's texture.
#include "engine/render/sprite.h"

#include "engine/core/canvas.h"
#include "engine/render/draw_util.h"
#include "engine/resources/frame_cache.h"

namespace engine {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& frameOrFile) {
    auto frame = FrameCache::instance().find(frameOrFile);
    return frame ? createWithFrame(std::move(frame)) : nullptr;
}

Sprite* Sprite::createWithFrame(std::shared_ptr<SpriteFrame> frame) {
    if (!frame) return nullptr;
    auto* sprite = new Sprite();
    sprite->initWithFrame(std::move(frame));
    sprite->autorelease();
    return sprite;
}

// A null frame is accepted here, since init() passes one: the sprite then has an empty content
// size until setFrame gives it a picture.
bool Sprite::initWithFrame(std::shared_ptr<SpriteFrame> frame) {
    setAnchorPoint({0.5f, 0.5f});
    setFrame(std::move(frame));
    return true;
}

Sprite::~Sprite() = default;

void Sprite::setFrame(std::shared_ptr<SpriteFrame> frame) {
    frame_ = std::move(frame);
    // Set again on each change of frame, to null for an unrotated one, because draw() takes a
    // non-null upright_ as the sign to use the copy instead of the sheet.
    upright_ = frame_ && frame_->rotated() ? uprightPictureOf(*frame_) : nullptr;
    setContentSize(frame_ ? frame_->originalSize() : Size{});
}

bool Sprite::setFrame(const std::string& frameOrFile) {
    auto frame = FrameCache::instance().find(frameOrFile);
    if (!frame) return false;
    setFrame(std::move(frame));
    return true;
}

std::string Sprite::describe() const {
    return frame_ ? frame_->name() : std::string();
}

void Sprite::draw(Canvas& canvas, const DrawContext& ctx) {
    if (!frame_ || !frame_->texture()) return;
    const Size original = frame_->originalSize();
    // Both sizes are divisors below.
    if (original.width <= 0 || original.height <= 0) return;
    const Size box = contentSize();
    // A content size set after the frame stretches the picture: an original 40 wide in a box 80
    // wide gives sx = 2.
    const float sx = box.width / original.width, sy = box.height / original.height;
    // The trimmed part inside the untrimmed picture, in node space (y up).
    const PixelRect at =
        upright_ ? PixelRect{0, 0, upright_->picture.width(), upright_->picture.height()}
                 : frame_->placementInOriginal();
    float x0 = at.x * sx, x1 = (at.x + at.width) * sx;
    // The placement counts y down from the top, node space up from the bottom: in an original 50
    // high, a part at y 5 and 30 high spans 15 to 45 when sy is 1.
    float y0 = (original.height - at.y - at.height) * sy, y1 = (original.height - at.y) * sy;
    // Mirrored about the box, not the trimmed part, so an off-centre part changes sides: in a box
    // 40 wide, 5 and 25 become 35 and 15. x0 now exceeds x1 while the texels keep their order, and
    // that turns the picture round.
    if (flipX_) {
        x0 = box.width - x0;
        x1 = box.width - x1;
    }
    if (flipY_) {
        y0 = box.height - y0;
        y1 = box.height - y1;
    }
    Quad q;
    q.corners[0] = ctx.world.apply({x0, y0});
    q.corners[1] = ctx.world.apply({x1, y0});
    q.corners[2] = ctx.world.apply({x1, y1});
    q.corners[3] = ctx.world.apply({x0, y1});
    q.color = quadColor(ctx);
    PixelSource source;
    if (upright_) {
        source = upright_->source();
        const float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
        // Texels follow the corners' order, bottom left first, and their y grows downwards, so the
        // bottom edge is h.
        q.texels[0] = {0, h};
        q.texels[1] = {w, h};
        q.texels[2] = {w, 0};
        q.texels[3] = {0, 0};
    } else {
        source = frame_->texture()->pixelSource();
        frame_->uprightTexels(q.texels);
    }
    canvas.drawQuads(&source, &q, 1);
}

}  // namespace engine
