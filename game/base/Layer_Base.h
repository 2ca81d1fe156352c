// Layer_Base: the base class of every screen. It measures the phone's screen rectangle inside the
// phone body (the area of the common background picture, centred in the visible rectangle), keeps
// a hidden picture and a hidden black cover of that size for subclasses to show, runs the fixed
// set-up order (sprite sheets, then layout) and owns the one screen change of the game: fade to
// black, hand over at full black, fade back.
//
// Subclasses are made through createScreen<T>() (or their own static create built on it), which
// returns null when init() fails. A subclass that overrides onStageExit() must call
// Layer_Base::onStageExit(), which unloads the sheets and cancels a change still waiting for its
// midpoint.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "engine/render/color_layer.h"
#include "engine/render/sprite.h"
#include "game/base/CreateScreen.h"

namespace engine {
class TouchHandler;
}

class Layer_Base : public engine::Node {
  public:
    using Callback = std::function<void()>;

    // Seconds of the black cover's fade in, and again of its fade out.
    static constexpr double kChangeFadeSeconds = 0.5;
    static constexpr int kChangeCoverZOrder = 19;

    Layer_Base() = default;

    // The layer's own set-up: clears isChangingLayer, then loadSpriteFrameCached() and
    // constructLayout(). Always true here; subclasses may fail.
    virtual bool init();
    // Unloads the layer's sheets, and cancels a change whose midpoint has not come yet.
    void onStageExit() override;

    virtual void loadSpriteFrameCached() {}
    virtual void removeSpriteFrameCached() {}
    // Makes phoneScreenSprite and screenCover and measures the phone's screen; subclasses call
    // it first.
    virtual void constructLayout();
    // The screen change. While one runs (isChangingLayer) further calls are ignored. Without a
    // parent both call-backs run at once. Otherwise a black cover on the parent fades in for
    // 0.5 s and out for 0.5 s; `before` runs at full black (0.5 s), `after` at the end (1.0 s).
    // Under the player's reduced-motion option both halves are shorter.
    // The timers run on the parent, so `before` may remove this layer; if the layer leaves the
    // stage before `before` has run, the change is cancelled (the cover still fades away).
    virtual void animateChangeLayer(Callback before, Callback after);
    // The usual hand-over of a full screen: makes the next screen, adds it (unless its making
    // failed) to this layer's parent at `zOrder` and removes this layer from the parent. Without
    // a parent nothing is made and nothing happens.
    using ScreenMaker = std::function<engine::Node*()>;
    void replaceInParent(const ScreenMaker& makeNext, int zOrder);
    // For modal screens: a touch handler at this layer's place in the scene that claims and
    // swallows every touch and does nothing with it, so nothing beneath can be tapped. Screens
    // that later let touches through keep the handler and turn its swallowing off.
    engine::TouchHandler* swallowEveryTouch();

    std::string typeName() const override { return "Layer_Base"; }

    bool isChangingLayer = false;
    engine::Sprite* phoneScreenSprite = nullptr;  // child at z 0, hidden
    engine::ColorLayer* screenCover = nullptr;    // child at z 0, hidden, black
    engine::Size screenSize;                      // the phone's screen, design units
    engine::Vec2 screenOrigin;                    // its lower-left corner

  private:
    struct PendingChange {
        bool beforeDone = false;
        bool cancelled = false;
    };
    void runChangeOnParent(Callback before, Callback after, double fadeSeconds);

    std::shared_ptr<PendingChange> pendingChange_;
};
