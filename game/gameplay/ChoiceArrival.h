// ChoiceArrival: how a choice's shade, buttons and question come onto the screen once the
// question has appeared. By default the shade darkens after 2.0 s, the first button and the
// question slide in after 2.0 s and the second button after 3.0 s, each slide taking 0.3 s. With
// the option "choices at once" nothing waits (the slides still run); under reduced motion
// everything stands in its place at once.
#pragma once

#include "engine/core/geometry.h"

namespace engine {
class Node;
}

struct ChoiceArrival {
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kShadeFadeSeconds = 0.3;
    static constexpr unsigned char kShadeOpacity = 205;

    bool still = false;  // no slide, no wait: placed at once
    double shadeWait = 2.0;
    double firstWait = 2.0;  // the first button and the question
    double secondWait = 3.0;

    // The arrival the player's options ask for.
    static ChoiceArrival fromOptions();

    // Darkens the shade to its opacity.
    void darken(engine::Node* shade) const;
    // Brings `node` to `target` (in its parent) after `wait`.
    void bring(engine::Node* node, double wait, engine::Vec2 target) const;
    // When the last button has come to rest.
    double settledSeconds() const { return still ? 0 : secondWait + kSlideSeconds; }
};
