// Canvas: where the stage draws a frame. The renderer implements it (a window or an offscreen
// image); nodes draw their own content through it in Node::draw.
#pragma once

#include "engine/core/geometry.h"

namespace engine {

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void beginFrame(Color4 clear) = 0;  // starts a frame, cleared to the colour
    virtual void endFrame() = 0;                // finishes the frame (presents it, for a window)
};

}  // namespace engine
