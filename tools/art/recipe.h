// Art recipe: the committed text table that says, for every sprite frame of a content pack, which
// sheet holds it, its size, how it is drawn, its colours and its caption. One frame per line,
// tab-separated; a name may hold a range such as {01..10}, which repeats the line once per value
// and puts the value wherever the caption says {}.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace art {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A fill: one colour, or a vertical gradient from top to bottom.
struct Paint {
    Rgba top;
    Rgba bottom;
};

enum class Style { Rect, Circle, Ring, Silhouette, Scene, Room, Tower, NinePatch, Rain };

struct FrameRecipe {
    std::string sheet;  // sheet stem ("novel_common_0001"), or "file" for a loose picture file
    std::string name;   // frame name as the game asks for it ("bg_common.png")
    int width = 0;
    int height = 0;
    Style style = Style::Rect;
    int param = 0;      // corner radius, border or ring width, depending on the style
    int leftInset = 0;  // rect only: transparent columns on the left, the box drawn right of them
    int topInset = 0;   // rect only: transparent rows at the top, the box drawn below them
    int captionMargin = -1;  // rect only: the caption keeps this far from the box's left and
                             // right ends (-1: the usual padding)
    Paint fill;
    Rgba ink{255, 255, 255, 255};  // caption colour
    Rgba border{0, 0, 0, 0};       // outline colour; transparent means none
    std::string caption;           // "\n" in the table is a line break
    int line = 0;                  // line of the table, for messages
};

struct RecipeResult {
    std::vector<FrameRecipe> frames;
    std::vector<std::string> errors;  // "line N: message"
};

RecipeResult parseRecipe(std::string_view text);

bool parseColour(std::string_view text, Rgba& out);

}  // namespace art
