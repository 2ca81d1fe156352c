// NineSliceSprite: a picture cut into a 3x3 grid by its insets; the corners keep their size,
// the edges stretch along one axis and the middle along both when the content size changes.
// From a ".9.png" the insets come from its marker border (which is not drawn); other pictures
// get one third per side unless setInsets says otherwise. When the content is smaller than two
// borders, the borders shrink in proportion. Anchor (0.5, 0.5); content size starts at the
// picture's size.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/render/nine_patch.h"

namespace engine {

class SpriteFrame;

class NineSliceSprite : public Node {
  public:
    // A frame of a loaded sheet or a picture file, through the frame cache; null when missing.
    static NineSliceSprite* create(const std::string& frameOrFile);
    static NineSliceSprite* createWithFrame(std::shared_ptr<SpriteFrame> frame);
    bool init(std::shared_ptr<SpriteFrame> frame);

    void setInsets(Insets insets);
    Insets insets() const { return insets_; }
    Size pictureSize() const;  // the picture's own size (without a marker border)
    const std::shared_ptr<SpriteFrame>& frame() const { return frame_; }

    void draw(Canvas& canvas, const DrawContext& ctx) override;
    std::string typeName() const override { return "NineSliceSprite"; }
    std::string describe() const override;

  private:
    std::shared_ptr<SpriteFrame> frame_;
    std::shared_ptr<const NinePatchPicture> picture_;
    Insets insets_;
};

}  // namespace engine
