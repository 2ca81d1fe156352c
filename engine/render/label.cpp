// Label: layout of a text into lines and letters, drawn in one batch or as letter nodes.
#include "engine/render/label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/canvas.h"
#include "engine/render/font_cache.h"
#include "engine/render/text_halo.h"

namespace engine {
namespace {

Color4 modulate(Color3 own, Color3 tint, float alpha) {
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    float a = std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {mul(own.r, tint.r), mul(own.g, tint.g), mul(own.b, tint.b), static_cast<uint8_t>(a)};
}

// A glyph cell as a quad: node-space rectangle at `origin`, texels from the atlas cell.
Quad cellQuad(const Affine& world, Vec2 origin, const GlyphCell& cell, Color4 color) {
    float w = static_cast<float>(cell.width), h = static_cast<float>(cell.height);
    float tx = static_cast<float>(cell.x), ty = static_cast<float>(cell.y);
    Quad q;
    q.corners[0] = world.apply(origin);
    q.corners[1] = world.apply({origin.x + w, origin.y});
    q.corners[2] = world.apply({origin.x + w, origin.y + h});
    q.corners[3] = world.apply({origin.x, origin.y + h});
    q.texels[0] = {tx, ty + h};
    q.texels[1] = {tx + w, ty + h};
    q.texels[2] = {tx + w, ty};
    q.texels[3] = {tx, ty};
    q.color = color;
    return q;
}

bool overlaps(const Affine& world, Size size, const Rect& area) {
    const Rect box = world.boundsOf(size);
    return !(box.maxX() < area.minX() || box.minX() > area.maxX() || box.maxY() < area.minY() ||
             box.minY() > area.maxY());
}

bool haloCellsEnabled = true;

// Quads in one list per atlas page, for a batch that may draw from several.
using QuadsByPage = std::vector<std::vector<Quad>>;

void addQuad(QuadsByPage& byPage, int page, const Quad& quad) {
    if (byPage.size() <= static_cast<size_t>(page)) byPage.resize(page + 1);
    byPage[page].push_back(quad);
}

// How the halo's copies of a glyph cell at `origin` spread on the target (see text_halo.h):
// on whole pixels after where the glyph lands when it reaches the target upright and at its own
// size, else at their fractional shifts, as filtering puts them.
HaloSpread spreadOnTarget(const Affine& toPixels, Vec2 origin, const GlyphCell& cell,
                          float radius) {
    constexpr float kSlack = 1e-4f;
    const bool ownSize = std::abs(toPixels.a - 1) < kSlack && std::abs(toPixels.d + 1) < kSlack &&
                         std::abs(toPixels.b) < kSlack && std::abs(toPixels.c) < kSlack;
    if (!ownSize) return smoothHaloSpread(radius);
    return haloSpread(radius,
                      toPixels.apply({origin.x, origin.y + static_cast<float>(cell.height)}));
}

// The halo cell of the glyph `cp` drawn at `origin` under `world` on a canvas whose pixels
// `toPixels` maps design space onto, each copy at `alpha`.
const HaloCell& haloCell(Font& font, char32_t cp, const Affine& world, const Affine& toPixels,
                         Vec2 origin, const GlyphCell& cell, float radius, uint8_t alpha) {
    return font.halo(cp, spreadOnTarget(toPixels * world, origin, cell, radius), alpha);
}

// The halo's quads of the glyph `cp` at `origin`, at the shadow's colour times `opacity`, onto
// the lists of the pages they draw from. Fully opaque, the glyph's halo cell (one quad); fading,
// copy by copy, because the blend of faded copies is not a faded blend of copies.
void appendHalo(QuadsByPage& byPage, Font& font, char32_t cp, const Affine& world,
                const Affine& toPixels, Vec2 origin, const GlyphCell& cell,
                const TextShadow& shadow, float opacity) {
    if (shadow.radius <= 0 || shadow.color.a == 0) return;
    const Color4 color =
        modulate(shadow.color.rgb(), {255, 255, 255}, opacity * (shadow.color.a / 255.0f));
    if (color.a == 0) return;
    if (haloCellsEnabled && opacity >= 1.0f) {
        const HaloCell& halo =
            haloCell(font, cp, world, toPixels, origin, cell, shadow.radius, color.a);
        if (halo.cell.empty()) return;
        const Vec2 corner =
            origin + Vec2(static_cast<float>(halo.left), static_cast<float>(halo.bottom));
        addQuad(byPage, halo.cell.page,
                cellQuad(world, corner, halo.cell, {color.r, color.g, color.b, 255}));
        return;
    }
    for (const Vec2& d : haloDirections())
        addQuad(byPage, cell.page, cellQuad(world, origin + d * shadow.radius, cell, color));
}

// The lists every label and letter fill and draw in turn (one thread draws), kept so that a
// frame allocates nothing.
QuadsByPage& sharedQuads() {
    static QuadsByPage byPage;
    for (auto& quads : byPage) quads.clear();
    return byPage;
}

// Draws and empties the lists, page by page.
void drawByPage(Canvas& canvas, const Font& font, QuadsByPage& byPage) {
    for (size_t page = 0; page < byPage.size(); ++page) {
        if (byPage[page].empty()) continue;
        canvas.drawQuads(&font.page(static_cast<int>(page)), byPage[page].data(),
                         byPage[page].size());
        byPage[page].clear();
    }
}

// Keeps a reveal's time on its label.
class RevealClock final : public TimedAction {
  public:
    explicit RevealClock(double seconds) : TimedAction(seconds) {}
    Action* clone() const override {
        auto* copy = new RevealClock(duration());
        copy->autorelease();
        return copy;
    }

  protected:
    void update(double progress) override {
        static_cast<Label*>(target_)->setRevealTime(progress * duration());
    }
};

}  // namespace

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return createAutoreleased<Label>(text, fontFile, fontSize, 0.0f, TextAlign::Left);
}

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                     float widthLimit, TextAlign align) {
    return createAutoreleased<Label>(text, fontFile, fontSize, widthLimit, align);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize,
                 float widthLimit, TextAlign align) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    widthLimit_ = std::max(0.0f, widthLimit);
    align_ = align;
    relayout();
    return true;
}

Label::~Label() = default;

void Label::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFont(const std::string& fontFile, float fontSize) {
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    relayout();
}

void Label::setTextColor(Color4 color) {
    textColor_ = color;
    for (size_t i = 0; i < placed_.size(); ++i) {
        placed_[i].color = color.rgb();
        if (LetterSprite* l = i < letters_.size() ? letters_[i].get() : nullptr) {
            l->setColor(color.rgb());
            l->setTextAlpha(color.a);
        }
    }
}

void Label::setLineHeight(float height) {
    lineHeight_ = std::max(0.0f, height);
    relayout();
}

float Label::lineHeight() const {
    if (lineHeight_ > 0) return lineHeight_;
    return font_ ? static_cast<float>(font_->lineSkip()) : 0.0f;
}

void Label::setAlignment(TextAlign align) {
    align_ = align;
    relayout();
}

void Label::setWidthLimit(float width) {
    widthLimit_ = std::max(0.0f, width);
    relayout();
}

void Label::setHeightLimit(float height) {
    heightLimit_ = std::max(0.0f, height);
    relayout();
}

std::string Label::lineText(int line) const {
    if (line < 0 || line >= lineCount()) return {};
    const LineSpan& span = lines_[line];
    int end = span.first + span.count;
    while (end > span.first && (codepoints_[end - 1] == U' ' || codepoints_[end - 1] == U'\u3000'))
        --end;
    return encodeUtf8(codepoints_.substr(span.first, end - span.first));
}

void Label::relayout() {
    finishReveal();  // a new text or layout shows whole, as a new label would
    dropLetters();
    codepoints_ = decodeUtf8(text_);
    font_ = FontCache::instance().get(fontFile_, static_cast<int>(std::lround(fontSize_)));
    placed_.assign(codepoints_.size(), Placed{});
    for (Placed& p : placed_) p.color = textColor_.rgb();
    lines_.clear();
    shownLines_ = 0;
    if (!font_) {
        setContentSize({0, 0});
        return;
    }
    lines_ = breakLines(codepoints_, widthLimit_, [this](char32_t previous, char32_t cp) {
        return font_->kerning(previous, cp) + font_->advance(cp);
    });
    const float lh = lineHeight();
    size_t shown = lines_.size();
    if (heightLimit_ > 0 && lh > 0) {
        shown = std::min(shown, static_cast<size_t>(std::floor(heightLimit_ / lh + 1e-4f)));
    }
    float boxWidth = widthLimit_;
    if (boxWidth <= 0) {
        for (size_t i = 0; i < shown; ++i) boxWidth = std::max(boxWidth, lines_[i].width);
    }
    shownLines_ = static_cast<int>(shown);
    const float boxHeight = heightLimit_ > 0 ? heightLimit_ : lh * static_cast<float>(shown);
    const float fontHeight = static_cast<float>(font_->height());
    for (size_t i = 0; i < shown; ++i) {
        const LineSpan& line = lines_[i];
        float top = boxHeight - lh * static_cast<float>(i);
        float bottom = top - (lh - fontHeight) / 2 - fontHeight;
        float pen = 0;
        if (align_ == TextAlign::Center) pen = (boxWidth - line.width) / 2;
        if (align_ == TextAlign::Right) pen = boxWidth - line.width;
        char32_t previous = 0;
        for (int k = line.first; k < line.first + line.count; ++k) {
            char32_t cp = codepoints_[k];
            pen += font_->kerning(previous, cp);
            const GlyphCell& cell = font_->glyph(cp);
            Placed& p = placed_[k];
            p.line = static_cast<int>(i);
            p.origin = {std::round(pen) + static_cast<float>(cell.offsetX), std::round(bottom)};
            p.drawable = !cell.empty();
            pen += font_->advance(cp);
            previous = cp;
        }
    }
    setContentSize({boxWidth, boxHeight});
}

void Label::prepareHalo(const Canvas& canvas, const Affine& world) {
    // While the letters draw themselves, their halo cells are all made here, on the label's
    // first frame, rather than each by its letter as a reveal reaches it: every new cell changes
    // its atlas page, which the canvas would then upload again frame after frame.
    if (shadow_.radius <= 0 || shadow_.color.a == 0 || !haloCellsEnabled) return;
    const Affine toPixels = canvas.designToPixels();
    for (size_t i = 0; i < placed_.size(); ++i) {
        const Placed& p = placed_[i];
        if (!p.drawable || p.line < 0) continue;
        haloCell(*font_, codepoints_[i], world, toPixels, p.origin, font_->glyph(codepoints_[i]),
                 shadow_.radius, shadow_.color.a);
    }
}

void Label::setHaloCells(bool enabled) {
    haloCellsEnabled = enabled;
}

void Label::dropLetters() {
    // Last letter first: each is then the last child, so removing all of them is linear.
    for (auto weak = letters_.rbegin(); weak != letters_.rend(); ++weak) {
        if (LetterSprite* l = weak->get(); l && l->parent() == this) l->removeFromParent(true);
    }
    letters_.clear();
    lettersMade_ = false;
}

void Label::makeLetters() {
    lettersMade_ = true;
    letters_.assign(codepoints_.size(), Weak<LetterSprite>());
    if (!font_) return;
    for (size_t i = 0; i < placed_.size(); ++i) {
        const Placed& p = placed_[i];
        if (!p.drawable || p.line < 0) continue;
        LetterSprite* l = LetterSprite::create(font_, codepoints_[i], textColor_.a);
        if (!l) continue;
        l->setShadow(shadow_);
        const GlyphCell& cell = font_->glyph(codepoints_[i]);
        l->setPosition(p.origin.x + cell.width / 2.0f, p.origin.y + cell.height / 2.0f);
        l->setColor(p.color);
        l->setOpacity(letterOpacity(static_cast<int>(i)));
        addChild(l);
        letters_[i] = l;
    }
}

void Label::startReveal(double secondsPerLetter, std::function<void()> done) {
    stopActionByTag(kRevealActionTag);
    const int last = lastDrawnLetter();
    revealing_ = last >= 0;
    revealStep_ = std::max(0.0, secondsPerLetter);
    setRevealTime(0);
    if (!revealing_) {
        if (done) done();
        return;
    }
    auto* clock = new RevealClock(revealStep_ * (last + 1));
    clock->autorelease();
    Action* reveal = act::chain({clock, act::call([this, done] {
                                     revealing_ = false;
                                     applyRevealToLetters();
                                     if (done) done();
                                 })});
    reveal->setTag(kRevealActionTag);
    startAction(reveal);
}

void Label::finishReveal() {
    if (!revealing_) return;
    revealing_ = false;
    stopActionByTag(kRevealActionTag);
    applyRevealToLetters();
}

uint8_t Label::letterOpacity(int index) const {
    if (!revealing_) return 255;
    if (revealStep_ <= 0) return revealTime_ > 0 ? 255 : 0;
    const double shown = (revealTime_ - revealStep_ * index) / revealStep_;
    if (shown <= 0) return 0;
    if (shown >= 1) return 255;
    return static_cast<uint8_t>(std::lround(shown * 255));
}

int Label::lastDrawnLetter() const {
    for (int i = static_cast<int>(placed_.size()) - 1; i >= 0; --i) {
        if (placed_[i].drawable && placed_[i].line >= 0) return i;
    }
    return -1;
}

void Label::setRevealTime(double seconds) {
    revealTime_ = seconds;
    applyRevealToLetters();
}

void Label::applyRevealToLetters() {
    if (!lettersMade_) return;
    for (size_t i = 0; i < letters_.size(); ++i) {
        if (LetterSprite* l = letters_[i].get()) l->setOpacity(letterOpacity(static_cast<int>(i)));
    }
}

bool Label::lineInView(int line, const Affine& world, const Rect& area) const {
    const float lh = lineHeight();
    const float top = contentSize().height - lh * static_cast<float>(line);
    return overlaps(world * Affine::translation(0, top - lh), {contentSize().width, lh}, area);
}

Node* Label::letter(int index) {
    if (index < 0 || index >= letterCount()) return nullptr;
    if (!lettersMade_) makeLetters();
    return letters_[index].get();
}

void Label::setLetterColor(int index, Color3 color) {
    if (index < 0 || index >= letterCount()) return;
    placed_[index].color = color;
    if (LetterSprite* l =
            index < static_cast<int>(letters_.size()) ? letters_[index].get() : nullptr)
        l->setColor(color);
}

void Label::draw(Canvas& canvas, const DrawContext& ctx) {
    if (!font_ || placed_.empty()) return;
    if (!overlaps(ctx.world, contentSize(), canvas.visibleArea())) return;
    if (lettersMade_) return prepareHalo(canvas, ctx.world);
    QuadsByPage& byPage = sharedQuads();
    const float alpha = ctx.opacity * (textColor_.a / 255.0f);
    if (shadow_.radius > 0) {  // the whole halo first, so that no halo covers a letter
        const Affine toPixels = canvas.designToPixels();
        forEachLetterShown(canvas, ctx.world, [&](size_t i, float own) {
            appendHalo(byPage, *font_, codepoints_[i], ctx.world, toPixels, placed_[i].origin,
                       font_->glyph(codepoints_[i]), shadow_, ctx.opacity * own);
        });
        drawByPage(canvas, *font_, byPage);
    }
    forEachLetterShown(canvas, ctx.world, [&](size_t i, float own) {
        const GlyphCell& cell = font_->glyph(codepoints_[i]);
        addQuad(byPage, cell.page,
                cellQuad(ctx.world, placed_[i].origin, cell,
                         modulate(placed_[i].color, ctx.tint, alpha * own)));
    });
    drawByPage(canvas, *font_, byPage);
}

void Label::forEachLetterShown(const Canvas& canvas, const Affine& world,
                               const std::function<void(size_t, float)>& visit) const {
    const Rect area = canvas.visibleArea();
    for (int line = 0; line < shownLines_; ++line) {
        const LineSpan& span = lines_[line];
        if (span.count == 0 || !lineInView(line, world, area)) continue;
        if (letterOpacity(span.first) == 0) break;  // no later letter has appeared yet
        for (int i = span.first; i < span.first + span.count; ++i) {
            const Placed& p = placed_[i];
            const uint8_t own = letterOpacity(i);
            if (p.drawable && p.line >= 0 && own > 0) visit(static_cast<size_t>(i), own / 255.0f);
        }
    }
}

void Label::setShadow(Color4 color, float radius) {
    shadow_ = {color, std::max(0.0f, radius)};
    for (auto& letter : letters_)
        if (LetterSprite* l = letter.get()) l->setShadow(shadow_);
}

LetterSprite* LetterSprite::create(Font* font, char32_t cp, uint8_t alpha) {
    return createAutoreleased<LetterSprite>(font, cp, alpha);
}

bool LetterSprite::init(Font* font, char32_t cp, uint8_t alpha) {
    if (!font) return false;
    font_ = font;
    cp_ = cp;
    alpha_ = alpha;
    const GlyphCell& cell = font_->glyph(cp_);
    setContentSize({static_cast<float>(cell.width), static_cast<float>(cell.height)});
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void LetterSprite::draw(Canvas& canvas, const DrawContext& ctx) {
    const GlyphCell& cell = font_->glyph(cp_);
    if (cell.empty()) return;
    // The halo fades in and out with the letter, and lies under it: drawn first where it comes
    // from another page, else in the letter's own batch.
    QuadsByPage& byPage = sharedQuads();
    appendHalo(byPage, *font_, cp_, ctx.world, canvas.designToPixels(), {0, 0}, cell, shadow_,
               ctx.opacity);
    for (size_t page = 0; page < byPage.size(); ++page) {
        if (page != static_cast<size_t>(cell.page) && !byPage[page].empty()) {
            drawByPage(canvas, *font_, byPage);
            break;
        }
    }
    addQuad(byPage, cell.page,
            cellQuad(ctx.world, {0, 0}, cell,
                     modulate({255, 255, 255}, ctx.tint, ctx.opacity * (alpha_ / 255.0f))));
    drawByPage(canvas, *font_, byPage);
}

std::string LetterSprite::describe() const {
    return encodeUtf8(std::u32string(1, cp_));
}

}  // namespace engine
