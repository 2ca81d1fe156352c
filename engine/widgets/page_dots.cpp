// PageDots: one shared disc picture, drawn once per page as a batch of quads.
#include "engine/widgets/page_dots.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/render/draw_util.h"
#include "engine/resources/texture.h"

namespace engine {

namespace {
// Side of the square disc picture in texels, so the radius is 24. draw() uses the same constant as
// its texel extent, which keeps the two in step.
constexpr int kDiscPixels = 48;

// A white disc with a soft one-pixel rim, made once.
const std::shared_ptr<Texture>& discTexture() {
    // The lambda runs on the first call; later calls return the same texture, so any number of
    // rows share one picture.
    static const std::shared_ptr<Texture> texture = [] {
        Image image(kDiscPixels, kDiscPixels);
        const float r = kDiscPixels / 2.0f;
        for (int y = 0; y < kDiscPixels; ++y) {
            for (int x = 0; x < kDiscPixels; ++x) {
                const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
                // Distance is measured from the pixel's centre. Within 23 of the middle a is 1,
                // beyond 24 it is 0, and the rim blends: at d = 23.4, a is 0.6 and the stored
                // alpha 153.
                const float a = std::clamp(r - d, 0.0f, 1.0f);
                image.setPixel(x, y, 0xFFFFFF00u | static_cast<uint32_t>(a * 255 + 0.5f));
            }
        }
        return Texture::create(std::move(image), "page-dot");
    }();
    return texture;
}
}  // namespace

PageDots* PageDots::create() {
    return createAutoreleased<PageDots>();
}

bool PageDots::init() {
    setAnchorPoint({0.5f, 0.5f});
    resize();
    return true;
}

void PageDots::setCount(int count) {
    count_ = std::max(0, count);
    // With the selection at 4, a new count of 3 moves it to 2; a count of 0 leaves -1, no
    // selection.
    if (selected_ >= count_) selected_ = count_ - 1;
    resize();
}

void PageDots::setSelected(int index) {
    // An index outside the row clears the selection instead of clamping, so the count must be set
    // first.
    selected_ = (index >= 0 && index < count_) ? index : -1;
}

void PageDots::setGap(float gap) {
    gap_ = gap;
    resize();
}

void PageDots::setDotScale(float scale) {
    dotScale_ = scale;
    resize();
}

void PageDots::resize() {
    const float d = kDiameter * dotScale_;
    // Gaps lie only between discs: three at scale 1 with gap 8 take 3 * 24 + 2 * 8 = 88. Zero
    // discs would give a negative gap, hence the separate case.
    const float width = count_ > 0 ? count_ * d + (count_ - 1) * gap_ : 0;
    setContentSize({width, count_ > 0 ? d : 0});
}

Vec2 PageDots::dotCenter(int index) const {
    const float d = kDiameter * dotScale_;
    const float width = contentSize().width;
    // Measured from the middle of the row, where init() puts the anchor: in that 88-wide row the
    // centres are -32, 0 and 32.
    return {-width / 2 + d / 2 + index * (d + gap_), 0};
}

void PageDots::draw(Canvas& canvas, const DrawContext& ctx) {
    if (count_ == 0) return;
    const auto& texture = discTexture();
    const PixelSource source = texture->pixelSource();
    const float d = kDiameter * dotScale_;
    const Size size = contentSize();
    std::vector<Quad> quads(static_cast<size_t>(count_));
    const Color4 base = quadColor(ctx);
    for (int i = 0; i < count_; ++i) {
        // Node space has its origin at the lower-left corner of the row.
        const float cx = d / 2 + i * (d + gap_), cy = size.height / 2;
        const Color3 c = i == selected_ ? selectedColor_ : dotColor_.rgb();
        Quad& q = quads[static_cast<size_t>(i)];
        const Vec2 local[4] = {{cx - d / 2, cy - d / 2},
                               {cx + d / 2, cy - d / 2},
                               {cx + d / 2, cy + d / 2},
                               {cx - d / 2, cy + d / 2}};
        for (int k = 0; k < 4; ++k) q.corners[k] = ctx.world.apply(local[k]);
        const float p = static_cast<float>(kDiscPixels);
        // Corners run from the lower left, while picture rows count from the top, so the lower
        // corners take the texel row p.
        q.texels[0] = {0, p};
        q.texels[1] = {p, p};
        q.texels[2] = {p, 0};
        q.texels[3] = {0, 0};
        q.color = {static_cast<uint8_t>(c.r * base.r / 255),
                   static_cast<uint8_t>(c.g * base.g / 255),
                   static_cast<uint8_t>(c.b * base.b / 255),
                   static_cast<uint8_t>(dotColor_.a * base.a / 255)};
    }
    canvas.drawQuads(&source, quads.data(), quads.size());
}

std::string PageDots::describe() const {
    return std::to_string(selected_ + 1) + "/" + std::to_string(count_);
}

}  // namespace engine
