// StageButton: a button of the story's stage (the pause, backlog and dictionary buttons) that
// takes no touch while a layer the story put over the stage covers it. A veil or an app drawn
// over the button hides it from the player, so a tap there must go on to the story and read
// on, as a tap anywhere else on that veil or app does, instead of pressing what cannot be seen.
#pragma once

#include <functional>
#include <string>

#include "engine/widgets/image_button.h"

class StageButton : public engine::ImageButton {
  public:
    using CoveredTest = std::function<bool()>;

    static StageButton* create(const std::string& normal, CoveredTest covered);
    bool init(const std::string& normal, CoveredTest covered);
    using engine::ImageButton::init;

    bool isCovered() const { return covered_ && covered_(); }
    bool hitTest(engine::Vec2 world) const override;

  private:
    CoveredTest covered_;
};
