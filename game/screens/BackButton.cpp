// The pulsing back button in the phone screen's top-left corner.
#include "game/screens/BackButton.h"

#include <utility>

#include "game/base/ButtonPulse.h"
#include "game/base/NodeEdges.h"

engine::ImageButton* addBackButton(engine::Node& page, float screenLeft, float screenTop,
                                   int zOrder, engine::ImageButton::ClickHandler onClick) {
    auto* back = engine::ImageButton::create("btn_back.png");
    back->onClick(std::move(onClick));
    page.addChild(back, zOrder);
    placeLeftEdge(back, screenLeft + 20);
    placeTopEdge(back, screenTop - 20);
    runButtonPulse(back);
    return back;
}
