// Layout_Base: the base class of the panels that are pages of a paged view (profiles, dictionary,
// archive). It measures the phone's screen rectangle like Layer_Base, without keeping a picture,
// and then builds the panel through constructLayout().
#pragma once

#include "engine/widgets/panel.h"
#include "game/base/CreateScreen.h"

class Layout_Base : public engine::Panel {
  public:
    Layout_Base() = default;

    // The panel's own set-up, then the measurement, then constructLayout().
    virtual bool init();
    virtual void constructLayout() {}

    std::string typeName() const override { return "Layout_Base"; }

    engine::Size screenSize;    // the phone's screen, design units
    engine::Vec2 screenOrigin;  // its lower-left corner
};
