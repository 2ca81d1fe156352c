// Test fixture: a fresh stage on a 60 fps virtual clock with an empty running scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/core/stage.h"

// Gives each test a clean singleton stage: SetUp ends whatever ran before, installs a virtual
// clock and runs a fresh scene. advance() moves that clock one frame before each stage frame, so
// time and frames stay in step. View and design sizes match, so one pixel is one design unit until
// a test changes them.
class StageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Stage& stage = engine::Stage::instance();
        stage.end();
        stage.startLoop();
        stage.setViewSize({750, 1334});
        stage.setDesignResolution({750, 1334});
        stage.setSafeArea({});
        auto clock = std::make_unique<engine::VirtualClock>(60);
        // Taken before the move gives the clock to the stage; clock_ does not own it.
        clock_ = clock.get();
        stage.setClock(std::move(clock));
        scene_ = engine::Node::create();
        stage.runScene(scene_);
    }
    void TearDown() override {
        engine::Stage::instance().end();
        engine::Stage::instance().startLoop();
    }

    // Steps n frames of 1/60 s.
    void advance(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock_->advanceFrames(1);
            engine::Stage::instance().frame();
        }
    }
    int64_t frame() const { return clock_->frames(); }

    engine::Stage& stage() { return engine::Stage::instance(); }
    engine::Node* scene() { return scene_; }

    engine::VirtualClock* clock_ = nullptr;
    engine::Node* scene_ = nullptr;
};
