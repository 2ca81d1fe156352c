// Canvas: where the stage draws a frame. The renderer implements it (a window or an offscreen
// image); nodes draw their own content through it in Node::draw.
//
// Everything a node hands over is in design space (y up); the canvas maps it onto its pixels.
// Pictures come as PixelSource values: plain RGBA pixels under a stable id, which the canvas
// uploads once and uploads again only when the version changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

// The owner of a picture's pixels that may not hold them all the time: it decodes them when a
// canvas needs them, and may drop its own copy once a canvas keeps one.
class PixelOwner {
  public:
    virtual ~PixelOwner() = default;
    // The pixels of the current version, decoded now when they are not at hand; null when they
    // cannot be had.
    virtual const uint8_t* pixelsForUpload() = 0;
    // A canvas has taken its own copy of `version`.
    virtual void keptByCanvas(uint64_t version) = 0;
    // Gives the pixels of `version` up to a canvas that keeps its own copy, which uploads them
    // and frees them: the owner holds them no more afterwards, as after keptByCanvas, so a large
    // picture is never held twice. Empty when the owner cannot give them up; the canvas then
    // copies from pixelsForUpload. While they are still being decoded elsewhere, rows already
    // finished may go to `early` (the pixels from the top row, read-only while the call lasts,
    // and the new rows from `top` on), so the canvas can upload them meanwhile; rows given
    // again from the top replace those given before.
    using RowsReady = std::function<void(const uint8_t* pixels, int top, int count)>;
    virtual std::vector<uint8_t> handOverPixels(uint64_t version, const RowsReady& early) {
        (void)version;
        (void)early;
        return {};
    }
    // That canvas has let its copy go (unused a while, or the canvas itself went).
    virtual void droppedByCanvas(uint64_t version) = 0;
    // True while a canvas should keep its copy however long it goes unused.
    virtual bool holdsUploads() const { return false; }
    // True once no screen is expected to draw the picture again soon (what drew it is gone and
    // nobody asked for it since): a canvas lets its copy go as soon as a frame does not draw it.
    virtual bool uploadNoLongerNeeded() const { return false; }
};

// RGBA8 pixels, rows top to bottom, straight (not premultiplied) alpha.
struct PixelSource {
    uint64_t id = 0;       // stable while the pixels live; two live sources never share an id
    uint64_t version = 0;  // raised whenever the pixels change
    int width = 0;
    int height = 0;
    const uint8_t* rgba = nullptr;  // width * height * 4 bytes; null when only the owner has them
    // Set for pictures whose pixels come and go (decoded pictures of files): a canvas that keeps
    // its uploads tells the owner when it takes and when it lets go of a copy, and asks the owner
    // for the pixels when rgba is null.
    std::weak_ptr<PixelOwner> owner = {};
};

// One textured (or plain) quadrilateral. Corners go round: bottom-left, bottom-right, top-right,
// top-left of the picture as seen upright; texels are pixel coordinates in the source (y down).
struct Quad {
    Vec2 corners[4];
    Vec2 texels[4];
    Color4 color;  // multiplies the texels (tint, alpha = opacity); the fill colour without source
};

// How a batch of quads meets what is already there. "Source" below is the texel times the quad
// colour (the quad colour alone without a picture), alpha included.
enum class BlendMode : uint8_t {
    Normal,    // alpha blending: target = source x alpha + target x (1 - alpha)
    Additive,  // light: target = target + source x alpha; the target's alpha is kept
    // The quad colour counts as already multiplied by its alpha, and so do the texels (the
    // canvas multiplies them, the source stays straight): target = texel x texel alpha x colour
    // + target x (1 - texel alpha x colour alpha). With colour channels no greater than its alpha
    // this is normal blending; what lies above adds light (a colour of alpha 0 is pure light).
    Premultiplied,
};

class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual void beginFrame(Color4 clear) = 0;  // starts a frame, cleared to the colour
    virtual void endFrame() = 0;                // finishes the frame (presents it, for a window)

    // Draws the quads in order, blended over what is there. Null source: solid colour quads.
    virtual void drawQuads(const PixelSource* source, const Quad* quads, size_t count) = 0;
    // The same with a blend mode for the whole batch. A canvas that only knows normal blending
    // (a recording double, say) draws every batch through the plain form.
    virtual void drawQuads(const PixelSource* source, const Quad* quads, size_t count,
                           BlendMode mode) {
        (void)mode;
        drawQuads(source, quads, count);
    }

    // Axis-aligned clip rectangles in design space; a pushed rectangle is intersected with the
    // one in effect. Every push needs its pop.
    virtual void pushClip(Rect design) = 0;
    virtual void popClip() = 0;

    // The part of design space that can still show pixels (the current clip within the view),
    // so nodes can skip content that lies wholly outside it.
    virtual Rect visibleArea() const = 0;

    // Where design space lands on the target's pixels (x right, y down), for nodes that line
    // their pictures up with the pixel grid. The identity for a canvas without pixels.
    virtual Affine designToPixels() const { return Affine::identity(); }
};

}  // namespace engine
