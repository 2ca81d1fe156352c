// SpriteFrame: one named picture inside a texture. Sheets may store a frame trimmed (its fully
// transparent border cut away) and rotated (turned 90 degrees clockwise to pack better); the
// frame records how to put it back: its upright trimmed size, the offset of the trimmed part
// from the centre of the untrimmed picture (y up, in pixels) and the untrimmed size.
#pragma once

#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/resources/image.h"
#include "engine/resources/texture.h"

namespace engine {

class SpriteFrame {
  public:
    // `rect`: top-left corner in the texture and the upright trimmed size. A rotated frame
    // occupies rect.height x rect.width pixels of the texture from that corner.
    static std::shared_ptr<SpriteFrame> create(std::string name, std::shared_ptr<Texture> texture,
                                               PixelRect rect, bool rotated, Vec2 offset,
                                               Size originalSize);
    // The whole texture as one untrimmed, unrotated frame.
    static std::shared_ptr<SpriteFrame> wholeTexture(std::string name,
                                                     std::shared_ptr<Texture> texture);

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    PixelRect rect() const { return rect_; }
    bool rotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }

    // The pixels the frame occupies in the texture (width and height swapped when rotated).
    PixelRect textureRegion() const;
    // Where the upright trimmed picture lies inside the untrimmed one (top-left origin, y down).
    PixelRect placementInOriginal() const;
    // Texel coordinates (pixels of the texture, y down) of the trimmed picture's corners as seen
    // upright, in the canvas's order: bottom-left, bottom-right, top-right, top-left.
    void uprightTexels(Vec2 out[4]) const;

    // The frame's pixels upright at the untrimmed size, transparent around the trimmed part.
    Image extractUpright() const;

    // Whether the untrimmed upright picture is at least half opaque at pixel (x, y) (top-left
    // origin, y down); read from the texture's kept alpha mask of the frame, so the pixels need
    // not be at hand. wantAlphaMask asks the texture to keep that mask when it decodes.
    bool opaqueAt(int x, int y) const;
    void wantAlphaMask() const;

  private:
    SpriteFrame() = default;
    // Where the upright trimmed pixel (u, v) is stored, relative to the texture region's corner.
    void storedAt(int u, int v, int* x, int* y) const;

    std::string name_;
    std::shared_ptr<Texture> texture_;
    PixelRect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
