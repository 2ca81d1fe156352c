// ContactSheet: shrinking the shots and drawing them with their captions through the engine's own
// nodes into an offscreen canvas.
#include "engine/harness/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/counted.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/resources/sprite_frame.h"
#include "engine/resources/texture.h"

namespace engine {

// Averages screenshots down and sets them out in a captioned grid, left to right and then
// downwards. add shrinks each shot at once and stores picture and caption together, so one index
// serves both lists. write sizes the grid for the largest picture, builds a temporary tree of
// sprites and labels and draws it into an offscreen canvas for the PNG. In shrinkImage, pixels
// beyond the last whole block are dropped, and a factor of 1 or less returns the image as it is.
CapturedImage shrinkImage(const CapturedImage& image, int factor) {
    if (factor <= 1) return image;
    CapturedImage out;
    out.width = image.width / factor;
    out.height = image.height / factor;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    const int area = factor * factor;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                const uint8_t* row =
                    &image.rgba[(static_cast<size_t>(y * factor + dy) * image.width + x * factor) *
                                4];
                // Walks the bytes of one block row; dx % 4 picks the channel, as a pixel is four
                // bytes.
                for (int dx = 0; dx < factor * 4; ++dx) sum[dx % 4] += row[dx];
            }
            uint8_t* px = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            // Adding half the area rounds to the nearest value: with factor 2, a sum of 10 gives
            // (10 + 2) / 4 = 3, not 2.
            for (int c = 0; c < 4; ++c) px[c] = static_cast<uint8_t>((sum[c] + area / 2) / area);
        }
    }
    return out;
}

void ContactSheet::add(const CapturedImage& shot, const std::string& caption) {
    cells_.push_back(shrinkImage(shot, layout_.shrink));
    captions_.push_back(caption);
}

namespace {

Image toImage(const CapturedImage& shot) {
    Image image(shot.width, shot.height);
    // The smaller of the two sizes bounds the copy, so neither buffer is overrun if they differ.
    std::memcpy(image.data(), shot.rgba.data(), std::min(image.byteSize(), shot.rgba.size()));
    return image;
}

}  // namespace

bool ContactSheet::write(const std::string& path) const {
    if (cells_.empty()) {
        std::fprintf(stderr, "contact sheet: no pictures for %s\n", path.c_str());
        return false;
    }
    int cellWidth = 0, cellHeight = 0;
    for (const CapturedImage& cell : cells_) {
        cellWidth = std::max(cellWidth, cell.width);
        cellHeight = std::max(cellHeight, cell.height);
    }
    // Fewer cells than columns make a narrower sheet, and the lower bound of 1 keeps the division
    // below valid. The row count rounds up: 9 cells in 4 columns give (9 + 3) / 4 = 3.
    const int columns = std::max(1, std::min(layout_.columns, cellCount()));
    const int rows = (cellCount() + columns - 1) / columns;
    const float lineHeight = std::ceil(layout_.captionSize * 1.4f);
    // A caption size of 22 gives lines of 31 pixels, so two lines take 62 + 8 = 70. Six of the
    // extra 8 are the space between picture and caption.
    const int captionHeight = static_cast<int>(lineHeight) * std::max(1, layout_.captionLines) + 8;
    const int pitchX = cellWidth + layout_.gap;
    const int pitchY = cellHeight + captionHeight + layout_.gap;
    // Each pitch includes the gap after its cell, so one more gap closes the left side: 4 cells
    // 375 wide with gap 24 take 24 + 4 * 399 = 1620.
    const int width = layout_.gap + columns * pitchX;
    const int height = layout_.gap + rows * pitchY;

    auto canvas = OffscreenCanvas::create(width, height);
    if (!canvas) return false;
    // Design space is the sheet's pixels, y up from the bottom edge.
    Retained<Node> sheet(Node::create());
    sheet->setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    for (int i = 0; i < cellCount(); ++i) {
        const int column = i % columns, row = i / columns;
        const float left = static_cast<float>(layout_.gap + column * pitchX);
        // y grows upwards, so rows count down from the sheet's height, and the anchor {0, 1}
        // places each node by its top left corner.
        const float top = static_cast<float>(height - layout_.gap - row * pitchY);
        auto texture = Texture::create(toImage(cells_[i]), "contact cell");
        Sprite* picture = Sprite::createWithFrame(SpriteFrame::wholeTexture("cell", texture));
        // The place stays empty, without a caption, and the other cells keep theirs.
        if (picture == nullptr) continue;
        picture->setAnchorPoint({0, 1});
        picture->setPosition(left, top);
        sheet->addChild(picture);

        Label* caption = Label::create(captions_[i], layout_.captionFont, layout_.captionSize,
                                       static_cast<float>(cellWidth), TextAlign::Left);
        caption->setLineHeight(lineHeight);
        caption->setHeightLimit(lineHeight * static_cast<float>(std::max(1, layout_.captionLines)));
        caption->setTextColor({236, 236, 236, 255});
        caption->setAnchorPoint({0, 1});
        // Uses this picture's own height, not the row's, so a caption stays close under a shorter
        // picture.
        caption->setPosition(left, top - static_cast<float>(cells_[i].height) - 6);
        sheet->addChild(caption);
    }
    canvas->beginFrame({38, 38, 42, 255});
    sheet->visit(*canvas, DrawContext{});
    canvas->endFrame();
    return canvas->savePng(path);
}

}  // namespace engine
