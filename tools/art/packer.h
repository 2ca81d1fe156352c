// Sheet packer: trims the transparent margins of each picture and places the trimmed pictures on
// shelves (rows sorted by height) inside one texture no wider than a limit, with padding between
// them so that filtering never bleeds one frame into the next.
#pragma once

#include <string>
#include <vector>

namespace art {

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const IntRect&) const = default;
};

struct PackItem {
    std::string name;
    int sourceWidth = 0;  // untrimmed size
    int sourceHeight = 0;
    IntRect trimmed;  // the kept part, in the untrimmed picture's pixels (y down)
};

struct PackedFrame {
    PackItem item;
    IntRect place;  // where the trimmed part lies in the texture (y down)
};

struct PackedSheet {
    int width = 0;
    int height = 0;
    std::vector<PackedFrame> frames;  // in the order of the items given
};

constexpr int kMaxSheetSide = 4096;
constexpr int kFramePadding = 2;

// Packs the items; false when one of them cannot fit a kMaxSheetSide square.
bool packShelves(const std::vector<PackItem>& items, PackedSheet& sheet, int maxWidth = 2048,
                 int maxHeight = kMaxSheetSide, int padding = kFramePadding);

// The smallest rectangle holding every pixel of a 32-bit picture whose alpha is not zero; a
// picture that is all transparent keeps a 1x1 rectangle at its centre.
IntRect opaqueBounds(const unsigned char* argbPixels, int width, int height, int pitch);

}  // namespace art
