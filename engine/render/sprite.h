// Sprite: a node that shows one sprite frame at the frame's untrimmed size (content size = the
// frame's original size, anchor (0.5, 0.5)). Trimmed frames are drawn upright with their offset,
// straight from the sheet's texture; rotated ones from a shared upright copy (sampling a
// quarter-turned picture is not exact on every renderer). The frame can be changed later;
// flipX/flipY mirror the picture inside its box. A sprite without a frame draws nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/render/nine_patch.h"

namespace engine {

class SpriteFrame;

class Sprite : public Node {
  public:
    static Sprite* create();  // no frame yet
    // A frame of a loaded sheet or a picture file, through the frame cache; null when missing.
    static Sprite* create(const std::string& frameOrFile);
    static Sprite* createWithFrame(std::shared_ptr<SpriteFrame> frame);  // null for null
    bool init() { return initWithFrame(nullptr); }
    bool initWithFrame(std::shared_ptr<SpriteFrame> frame);
    ~Sprite() override;

    // Shows `frame` and takes its original size as the content size (null: shows nothing).
    void setFrame(std::shared_ptr<SpriteFrame> frame);
    // The named frame; false (and the frame unchanged) when the cache has no such frame.
    bool setFrame(const std::string& frameOrFile);
    const std::shared_ptr<SpriteFrame>& frame() const { return frame_; }

    void setFlipX(bool on) { flipX_ = on; }
    bool flipX() const { return flipX_; }
    void setFlipY(bool on) { flipY_ = on; }
    bool flipY() const { return flipY_; }

    void draw(Canvas& canvas, const DrawContext& ctx) override;
    std::string typeName() const override { return "Sprite"; }
    std::string describe() const override;

  private:
    std::shared_ptr<SpriteFrame> frame_;
    std::shared_ptr<const NinePatchPicture> upright_;  // for rotated frames
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
