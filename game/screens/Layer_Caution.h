// The caution screen, the first screen after start-up: the view fades to black, the notice
// picture appears and, 2.5 s later or sooner on a tap, the title screen takes over. A tap
// during the intro shows the notice at once; a swipe of 20 units or more is not a tap.
#pragma once

#include "engine/core/geometry.h"
#include "game/base/Layer_Base.h"

namespace engine {
class ColorLayer;
struct Touch;
}  // namespace engine

class Layer_Caution : public Layer_Base {
  public:
    static constexpr int kTagCautionImage = 121;
    static constexpr int kZIntroFade = 7;
    static constexpr int kZCautionImage = 4;
    static constexpr int kZInRootScene = 2;
    static constexpr float kSwipeDistance = 20;
    static constexpr double kIntroFadeSeconds = 0.5;
    static constexpr double kIntroBlackSeconds = 2.0;
    static constexpr double kNoticeSeconds = 2.5;

    static Layer_Caution* create();

    void loadSpriteFrameCached() override;
    void constructLayout() override;

    void addImageCaution();
    void goToTop();

    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    std::string typeName() const override { return "Layer_Caution"; }

  private:
    bool isTouchMoved = false;
    bool isGoingToTop = false;
    engine::Vec2 touchStartPoint;
    engine::ColorLayer* introFadeLayer = nullptr;
};
