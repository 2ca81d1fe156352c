// The pulsing back button in the phone screen's top-left corner, and a page's title beside it.
#include "game/screens/BackButton.h"

#include <utility>

#include "engine/render/label.h"
#include "game/base/ButtonPulse.h"
#include "game/base/NodeEdges.h"

// Creates the back button that pages share and, for pages with a heading, a title level with it.
// addBackButtonAndTitle builds its button through addBackButton first, because the title takes its
// height from the button once that is placed. The click handler is moved through to the button,
// and button and title join `page` at the same z order.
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

engine::ImageButton* addBackButtonAndTitle(engine::Node& page, float screenLeft, float screenTop,
                                           float screenWidth, const std::string& title,
                                           int zOrder, engine::ImageButton::ClickHandler onClick) {
    constexpr const char* kTitleFont = "fonts/NotoSerifJP-Black.otf";
    constexpr float kTitleFontSize = 44;
    engine::ImageButton* back =
        addBackButton(page, screenLeft, screenTop, zOrder, std::move(onClick));
    auto* label = engine::Label::create(title, kTitleFont, kTitleFontSize);
    // The button's y is already final here. With `screenLeft` 0 and a width of 640 the title
    // stands at x 320.
    label->setPosition(screenLeft + screenWidth / 2, back->position().y);
    page.addChild(label, zOrder);
    return back;
}
