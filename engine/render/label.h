// Label: a text block in a TrueType font. The text is broken into lines (line feeds, a width
// limit with kinsoku-aware wrapping), aligned left, centre or right, and optionally cut at a
// height limit. Its content size is the laid-out box: the width limit (or the widest line) by
// the lines' total height (or the height limit).
//
// Letters: every code point of the text has an index (line feeds count). letter(i) gives a node
// for that code point whose opacity, scale, colour and actions can be set on their own — the
// letter-by-letter reveal runs on these — or null for line feeds, spaces and letters cut by the
// height limit. The label draws its glyphs itself in one batch until letter nodes are asked for;
// from then on each letter is a child node that draws its own glyph. Changing the text, the font
// or the layout rebuilds the letters (old letter nodes are removed).
//
// A reveal shows the letters one after the other without a node a letter: one action on the
// label keeps its time, and the batch gives each letter its opacity from it (letter nodes, where
// they were asked for, follow it too). Only the lines in view are drawn, so a text of any length
// costs a frame what the screen shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/line_breaker.h"

namespace engine {

class Font;
class LetterSprite;

enum class TextAlign { Left, Center, Right };

// The halo a label draws under its letters.
struct TextShadow {
    Color4 color{0, 0, 0, 0};
    float radius = 0;
};

class Label : public Node {
  public:
    // Anchor (0.5, 0.5). A font that cannot be opened leaves the label empty (size 0) but made.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize);
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         float widthLimit, TextAlign align = TextAlign::Left);
    bool init(const std::string& text, const std::string& fontFile, float fontSize,
              float widthLimit, TextAlign align);
    ~Label() override;

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setFont(const std::string& fontFile, float fontSize);
    const std::string& fontFile() const { return fontFile_; }
    float fontSize() const { return fontSize_; }
    bool hasFont() const { return font_ != nullptr; }

    void setTextColor(Color4 color);  // every letter; default white
    Color4 textColor() const { return textColor_; }
    void setLineHeight(float height);  // 0: the font's own
    float lineHeight() const;
    void setAlignment(TextAlign align);
    TextAlign alignment() const { return align_; }
    void setWidthLimit(float width);  // 0: no limit (lines break only at line feeds)
    float widthLimit() const { return widthLimit_; }
    void setHeightLimit(float height);  // 0: free height; else lines that do not fit are cut
    float heightLimit() const { return heightLimit_; }
    // A soft halo of `color` under every letter, reaching `radius` design units beyond its
    // strokes (0: none, the default). It keeps light text readable on a light or busy backdrop.
    void setShadow(Color4 color, float radius);
    Color4 shadowColor() const { return shadow_.color; }
    float shadowRadius() const { return shadow_.radius; }
    // Halos draw from the font's halo cells (each glyph's halo blended once into the atlas, one
    // quad a letter) wherever they are fully opaque. Off, every halo draws copy by copy: the
    // reference the cells are held to. On by default.
    static void setHaloCells(bool enabled);

    // The laid-out lines as text (for tests and tools).
    int lineCount() const { return static_cast<int>(lines_.size()); }
    std::string lineText(int line) const;

    // Per-letter access, by code point index.
    int letterCount() const { return static_cast<int>(codepoints_.size()); }
    Node* letter(int index);
    void setLetterColor(int index, Color3 color);

    // --- the letter-by-letter reveal ---
    // Letter i (every code point counts) fades in from i x s to (i + 1) x s seconds from now, s
    // being `secondsPerLetter`; `done` is called once the last letter that draws is in (at once
    // when none draws). A reveal already running is replaced, its `done` dropped.
    void startReveal(double secondsPerLetter, std::function<void()> done);
    // Shows every letter at once and ends the reveal without calling its `done`.
    void finishReveal();
    bool isRevealing() const { return revealing_; }
    // The letter's opacity in the reveal (255 outside one).
    uint8_t letterOpacity(int index) const;
    // The last letter that draws a glyph; -1 when none does.
    int lastDrawnLetter() const;
    // The reveal's clock (its action calls it): seconds since the reveal started.
    void setRevealTime(double seconds);
    static constexpr int kRevealActionTag = 0x7e7ea1;

    void draw(Canvas& canvas, const DrawContext& ctx) override;
    std::string typeName() const override { return "Label"; }
    std::string describe() const override { return text_; }

  private:
    struct Placed {
        int line = -1;  // -1: not placed (line feed, cut by the height limit)
        Vec2 origin;    // lower-left corner of the glyph cell in label space
        Color3 color;   // own colour of the letter
        bool drawable = false;
    };
    void relayout();
    void prepareHalo(const Canvas& canvas, const Affine& world);
    void dropLetters();
    void makeLetters();
    void applyRevealToLetters();
    // Whether the laid-out line lies in the canvas's visible area.
    bool lineInView(int line, const Affine& world, const Rect& area) const;
    // Calls `visit` with the index and reveal opacity (0 to 1) of every letter that draws now: on
    // a line in view, appeared in the reveal, not cut by the height limit.
    void forEachLetterShown(const Canvas& canvas, const Affine& world,
                            const std::function<void(size_t, float)>& visit) const;

    std::string text_;
    std::u32string codepoints_;
    std::string fontFile_;
    float fontSize_ = 0;
    Font* font_ = nullptr;  // owned by the font cache
    Color4 textColor_{255, 255, 255, 255};
    float lineHeight_ = 0;
    TextAlign align_ = TextAlign::Left;
    float widthLimit_ = 0;
    float heightLimit_ = 0;
    TextShadow shadow_;
    std::vector<LineSpan> lines_;
    int shownLines_ = 0;  // the lines above the height limit
    std::vector<Placed> placed_;
    std::vector<Weak<LetterSprite>> letters_;  // children, one per code point (empty where none)
    bool lettersMade_ = false;
    bool revealing_ = false;
    double revealTime_ = 0;    // seconds since the reveal started
    double revealStep_ = 0;    // seconds a letter
};

// The node of one letter: draws its glyph from the font's atlas, centred on its position.
class LetterSprite : public Node {
  public:
    static LetterSprite* create(Font* font, char32_t cp, uint8_t alpha);
    bool init(Font* font, char32_t cp, uint8_t alpha);
    char32_t codepoint() const { return cp_; }
    void setTextAlpha(uint8_t alpha) { alpha_ = alpha; }  // the label's text colour alpha
    void setShadow(TextShadow shadow) { shadow_ = shadow; }  // the label's halo
    void draw(Canvas& canvas, const DrawContext& ctx) override;
    std::string typeName() const override { return "Letter"; }
    std::string describe() const override;

  private:
    Font* font_ = nullptr;
    char32_t cp_ = 0;
    uint8_t alpha_ = 255;
    TextShadow shadow_;
};

}  // namespace engine
