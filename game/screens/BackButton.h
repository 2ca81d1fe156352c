// The way back of a page shown on the phone screen: a pulsing back button 20 in from the
// screen's top-left corner, and with it, where the page has one, its title. The settings,
// accessibility and save pages share it.
#pragma once

#include <string>

#include "engine/widgets/image_button.h"

// Adds the button to `page` at `zOrder`; `screenLeft` and `screenTop` are the phone screen's
// left and top edges in the page's space.
engine::ImageButton* addBackButton(engine::Node& page, float screenLeft, float screenTop,
                                   int zOrder, engine::ImageButton::ClickHandler onClick);
// The back button as above, and `title` centred across the screen `screenWidth` wide, level with
// it, in the pages' title font. Returns the back button.
engine::ImageButton* addBackButtonAndTitle(engine::Node& page, float screenLeft, float screenTop,
                                           float screenWidth, const std::string& title,
                                           int zOrder, engine::ImageButton::ClickHandler onClick);
