// ColorLayer: a solid rectangle over its content size (anchor at the lower left). Its colour is
// the node's colour and its alpha the node's opacity, so setColor, setOpacity and the fades work
// on it directly. It does not tint its children (colour cascading is off); opacity cascades.
#pragma once

#include "engine/core/node.h"

namespace engine {

class ColorLayer : public Node {
  public:
    static ColorLayer* create(Color4 color);  // as large as the design rectangle
    static ColorLayer* create(Color4 color, Size size);
    bool init(Color4 color, Size size);

    void draw(Canvas& canvas, const DrawContext& ctx) override;
    std::string typeName() const override { return "ColorLayer"; }
};

}  // namespace engine
