// GameScene: the root scene, the one scene of the game. It holds BackgroundLayer at z-order 0
// and the save notice above everything; every screen is added to it as a further child (see
// the z-orders below) and removed again.
#pragma once

#include "engine/core/node.h"

class GameScene {
  public:
    static constexpr int kBackgroundZOrder = 0;
    static constexpr int kFirstScreenZOrder = 2;  // the caution and title screens

    // A new empty scene with a BackgroundLayer (none when its set-up fails). Autoreleased.
    static engine::Node* createScene();
};
