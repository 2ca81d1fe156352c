// Shelf packing: tallest items first, left to right, a new shelf when a row is full. The sheet
// is as wide as the widest row needs (a wide item widens the limit up to kMaxSheetSide).
#include "tools/art/packer.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace art {

namespace {

bool packAtWidth(const std::vector<PackItem>& items, PackedSheet& sheet, int maxWidth,
                 int maxHeight, int padding) {
    sheet = {};
    sheet.frames.resize(items.size());
    int limit = maxWidth;
    for (const PackItem& item : items) limit = std::max(limit, item.trimmed.w + 2 * padding);
    if (limit > kMaxSheetSide) return false;

    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return items[a].trimmed.h > items[b].trimmed.h; });
    int x = padding, y = padding, shelfHeight = 0;
    for (size_t index : order) {
        const PackItem& item = items[index];
        if (x + item.trimmed.w + padding > limit && x > padding) {
            y += shelfHeight + padding;
            x = padding;
            shelfHeight = 0;
        }
        sheet.frames[index] = {item, {x, y, item.trimmed.w, item.trimmed.h}};
        sheet.width = std::max(sheet.width, x + item.trimmed.w + padding);
        x += item.trimmed.w + padding;
        shelfHeight = std::max(shelfHeight, item.trimmed.h);
    }
    sheet.height = y + shelfHeight + padding;
    if (items.empty()) sheet.width = sheet.height = 2 * padding + 1;
    return sheet.height <= maxHeight;
}

}  // namespace

bool packShelves(const std::vector<PackItem>& items, PackedSheet& sheet, int maxWidth,
                 int maxHeight, int padding) {
    // Keep textures narrow when they can be, and widen them only when the frames need it.
    return packAtWidth(items, sheet, maxWidth, maxHeight, padding) ||
           (maxWidth < kMaxSheetSide &&
            packAtWidth(items, sheet, kMaxSheetSide, maxHeight, padding));
}

IntRect opaqueBounds(const unsigned char* pixels, int width, int height, int pitch) {
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(pixels + y * pitch);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {width / 2, height / 2, 1, 1};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace art
