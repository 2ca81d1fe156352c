// Panel: a plain container widget with a content size (anchor at the lower left). It takes no
// touches of its own, so touches on it reach the areas around it; it is the item of list areas
// and the page of paged areas, and the base class of the game's own panels.
#pragma once

#include <string>

#include "engine/widgets/widget.h"

namespace engine {

class Panel : public Widget {
  public:
    static Panel* create();
    static Panel* create(Size size);
    bool init() { return Widget::init(); }
    bool init(Size size);

    std::string typeName() const override { return "Panel"; }
};

}  // namespace engine
