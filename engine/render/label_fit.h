// Fitting one line of text into a width: a name on a plate, a title on a bar. The text keeps its
// font size whenever it fits; a longer one is drawn smaller, down to a smallest size, and what
// is still too wide is cut at a letter and ends with "…".
#pragma once

#include <string>

namespace engine {

class Label;

struct FitLimits {
    float fontSize = 0;      // the size the text is meant to be drawn at
    float smallestSize = 0;  // it is never drawn smaller than this
    float width = 0;         // the room it has
};

// Sets the label's text and font so that it fits the limits (its width limit is cleared: one
// line). Returns whether the whole text is shown (false when it was cut).
bool fitTextToWidth(Label& label, const std::string& text, const std::string& fontFile,
                    const FitLimits& limits);

}  // namespace engine
