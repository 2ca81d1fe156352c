// SpriteSheet: the frames a texture packer's property-list sheet describes, read without the
// texture. Formats 0 to 3 are understood; each frame that cannot be read is skipped and noted
// as a problem, so a damaged sheet still yields its valid frames.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/resources/image.h"

namespace engine {

struct SheetFrame {
    std::string name;
    PixelRect rect;  // top-left corner in the texture, upright trimmed size
    bool rotated = false;
    Vec2 offset;        // trimmed centre minus untrimmed centre, y up
    Size originalSize;  // untrimmed size
};

struct SpriteSheet {
    int format = 0;
    std::string textureName;  // from the metadata; empty when the sheet names none
    std::vector<SheetFrame> frames;
    std::vector<std::string> problems;  // one line per frame or field that was refused
    bool readable = false;              // false: not a property-list sheet at all
};

SpriteSheet parseSpriteSheet(std::string_view plistXml);

}  // namespace engine
