// Fitting a line of text: the size first (from the ratio of the room to the width, then a step
// at a time, as glyph widths do not scale exactly), then the cut, found by halving.
#include "engine/render/label_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/label.h"
#include "engine/render/line_breaker.h"

namespace engine {
namespace {

constexpr const char* kEllipsis = "…";
constexpr float kSizeStep = 0.5f;

float widthAt(Label& label, const std::string& text, const std::string& fontFile, float size) {
    if (label.fontFile() != fontFile || label.fontSize() != size) label.setFont(fontFile, size);
    if (label.text() != text) label.setText(text);
    return label.contentSize().width;
}

}  // namespace

bool fitTextToWidth(Label& label, const std::string& text, const std::string& fontFile,
                    const FitLimits& limits) {
    label.setWidthLimit(0);
    const float smallest = std::min(limits.smallestSize, limits.fontSize);
    float size = limits.fontSize;
    float width = widthAt(label, text, fontFile, size);
    if (width <= limits.width || limits.width <= 0) return true;
    size = std::max(smallest, std::floor(size * limits.width / width / kSizeStep) * kSizeStep);
    width = widthAt(label, text, fontFile, size);
    while (width > limits.width && size > smallest) {
        size = std::max(smallest, size - kSizeStep);
        width = widthAt(label, text, fontFile, size);
    }
    if (width <= limits.width) return true;
    // The longest start of the text that fits with the ellipsis after it.
    const std::u32string letters = decodeUtf8(text);
    size_t fits = 0, tooMany = letters.size();
    while (tooMany - fits > 1) {
        const size_t middle = (fits + tooMany) / 2;
        const std::string cut = encodeUtf8(letters.substr(0, middle)) + kEllipsis;
        if (widthAt(label, cut, fontFile, size) <= limits.width) fits = middle;
        else tooMany = middle;
    }
    widthAt(label, encodeUtf8(letters.substr(0, fits)) + kEllipsis, fontFile, size);
    return false;
}

}  // namespace engine
