// PageDots: the row of small discs under a paged area that shows how many pages there are and
// which one is current. The row is centred on the node's position; the gap between neighbouring
// discs, their scale and their colours are settable. The current disc takes the selected colour
// at the common opacity.
#pragma once

#include <string>

#include "engine/core/node.h"

namespace engine {

class PageDots : public Node {
  public:
    static PageDots* create();
    bool init();

    void setCount(int count);
    int count() const { return count_; }
    void setSelected(int index);
    int selected() const { return selected_; }

    void setGap(float gap);  // design units between the edges of neighbouring discs
    float gap() const { return gap_; }
    void setDotScale(float scale);
    float dotScale() const { return dotScale_; }
    void setDotColor(Color4 color) { dotColor_ = color; }  // alpha: the opacity of every disc
    Color4 dotColor() const { return dotColor_; }
    void setSelectedColor(Color3 color) { selectedColor_ = color; }
    Color3 selectedColor() const { return selectedColor_; }

    // Diameter of one disc at scale 1, in design units.
    static constexpr float kDiameter = 24;
    // Centre of disc `index` relative to the node's position.
    Vec2 dotCenter(int index) const;

    void draw(Canvas& canvas, const DrawContext& ctx) override;
    std::string typeName() const override { return "PageDots"; }
    std::string describe() const override;

  private:
    void resize();

    int count_ = 0;
    int selected_ = -1;
    float gap_ = 8;
    float dotScale_ = 1;
    Color4 dotColor_{255, 255, 255, 255};
    Color3 selectedColor_{255, 255, 255};
};

}  // namespace engine
