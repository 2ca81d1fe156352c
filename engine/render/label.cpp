// Label: layout of a text into lines and letters, drawn in one batch or as letter nodes.
#include "engine/render/label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/render/font_cache.h"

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

// Where the halo's copies of a glyph go: eight directions at the full radius and eight at half
// of it, so the halo is densest against the strokes and fades outwards.
const std::vector<Vec2>& haloDirections() {
    static const std::vector<Vec2> directions = [] {
        std::vector<Vec2> out;
        for (float reach : {1.0f, 0.5f}) {
            for (int i = 0; i < 8; ++i) {
                const float angle = static_cast<float>(i) * 3.14159265f / 4.0f;
                out.push_back({std::cos(angle) * reach, std::sin(angle) * reach});
            }
        }
        return out;
    }();
    return directions;
}

// The halo's quads of one glyph at `origin`, at the shadow's colour times `opacity`.
void appendHalo(std::vector<Quad>& quads, const Affine& world, Vec2 origin, const GlyphCell& cell,
                const TextShadow& shadow, float opacity) {
    if (shadow.radius <= 0 || shadow.color.a == 0) return;
    const Color4 color =
        modulate(shadow.color.rgb(), {255, 255, 255}, opacity * (shadow.color.a / 255.0f));
    for (const Vec2& d : haloDirections())
        quads.push_back(cellQuad(world, origin + d * shadow.radius, cell, color));
}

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
    dropLetters();
    codepoints_ = decodeUtf8(text_);
    font_ = FontCache::instance().get(fontFile_, static_cast<int>(std::lround(fontSize_)));
    placed_.assign(codepoints_.size(), Placed{});
    for (Placed& p : placed_) p.color = textColor_.rgb();
    lines_.clear();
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
        addChild(l);
        letters_[i] = l;
    }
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
    if (lettersMade_ || !font_ || placed_.empty()) return;
    if (!overlaps(ctx.world, contentSize(), canvas.visibleArea())) return;
    static std::vector<std::vector<Quad>> byPage;
    byPage.resize(std::max(byPage.size(), font_->pageCount()));
    for (auto& quads : byPage) quads.clear();
    const float alpha = ctx.opacity * (textColor_.a / 255.0f);
    const auto flush = [&] {
        for (size_t page = 0; page < font_->pageCount(); ++page) {
            if (!byPage[page].empty())
                canvas.drawQuads(&font_->page(static_cast<int>(page)), byPage[page].data(),
                                 byPage[page].size());
            byPage[page].clear();
        }
    };
    if (shadow_.radius > 0) {  // the whole halo first, so that no halo covers a letter
        for (size_t i = 0; i < placed_.size(); ++i) {
            const Placed& p = placed_[i];
            if (!p.drawable || p.line < 0) continue;
            const GlyphCell& cell = font_->glyph(codepoints_[i]);
            appendHalo(byPage[cell.page], ctx.world, p.origin, cell, shadow_, ctx.opacity);
        }
        flush();
    }
    for (size_t i = 0; i < placed_.size(); ++i) {
        const Placed& p = placed_[i];
        if (!p.drawable || p.line < 0) continue;
        const GlyphCell& cell = font_->glyph(codepoints_[i]);
        byPage[cell.page].push_back(
            cellQuad(ctx.world, p.origin, cell, modulate(p.color, ctx.tint, alpha)));
    }
    flush();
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
    // The halo fades in and out with the letter.
    static std::vector<Quad> quads;
    quads.clear();
    appendHalo(quads, ctx.world, {0, 0}, cell, shadow_, ctx.opacity);
    quads.push_back(cellQuad(ctx.world, {0, 0}, cell,
                             modulate({255, 255, 255}, ctx.tint, ctx.opacity * (alpha_ / 255.0f))));
    canvas.drawQuads(&font_->page(cell.page), quads.data(), quads.size());
}

std::string LetterSprite::describe() const {
    return encodeUtf8(std::u32string(1, cp_));
}

}  // namespace engine
