// The way back of a page shown on the phone screen: a pulsing back button 20 in from the
// screen's top-left corner. The settings, accessibility and save pages share it.
#pragma once

#include "engine/widgets/image_button.h"

// Adds the button to `page` at `zOrder`; `screenLeft` and `screenTop` are the phone screen's
// left and top edges in the page's space.
engine::ImageButton* addBackButton(engine::Node& page, float screenLeft, float screenTop,
                                   int zOrder, engine::ImageButton::ClickHandler onClick);
