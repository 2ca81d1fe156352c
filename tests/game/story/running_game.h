// A fixture for tests that run the whole program headless over a story pack, from the real
// start-up: the harness, the screens at the root scene, waiting frame by frame for a condition,
// the first launch's controls guide closed as a player closes it, and everything the program
// installed put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/harness/harness.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/resource_files.h"
#include "engine/services/persistent_store.h"
#include "game/app/ApplicationOwner.h"
#include "game/app/DesktopLaunch.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/platform/AdClient.h"
#include "game/platform/DesktopHostBridge.h"
#include "game/platform/HostBridge.h"
#include "game/platform/NullAdClient.h"
#include "game/state/GameController.h"

class RunningGameTest : public testing::Test {
  protected:
    static constexpr int kFps = 60;
    // The z-order of the black veil a screen change draws over everything.
    static constexpr int kScreenChangeZ = 19;

    void TearDown() override {
        installApplication(nullptr);
        harness_.reset();
        engine::ResourceFiles::instance().setRenames({});
        AdClient::install(std::make_unique<NullAdClient>());
        HostBridge::install(std::make_unique<DesktopHostBridge>(DesktopHostBridge::Metrics{}));
        engine::FrameCache::instance().clear();
        engine::PersistentStore::instance().close();
    }

    // A fresh headless harness; the program is not started yet.
    void makeHarness() { harness_ = std::make_unique<engine::Harness>(); }
    // The program's own start over `pack`: entry point, launch, the root scene running.
    void startProgram(const std::string& pack) {
        root_ = startDesktopGame(pack);
        ASSERT_NE(root_, nullptr);
    }

    engine::Harness& harness() { return *harness_; }
    static GameController& game() { return GameController::getInstance(); }

    // The screen of that type at the root scene; null when none.
    engine::Node* screen(const std::string& type) const {
        for (engine::Node* child : root_->children()) {
            if (child->typeName() == type) return child;
        }
        return nullptr;
    }
    Layer_GamePlay* player() const {
        return dynamic_cast<Layer_GamePlay*>(screen("Layer_GamePlay"));
    }
    bool changeRunning() const {
        for (engine::Node* child : root_->children()) {
            if (child->zOrder() == kScreenChangeZ) return true;
        }
        return false;
    }

    // Advances frame by frame until `done` holds; false after `seconds` without it.
    template <typename Done>
    bool waitFor(Done done, double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * kFps); ++f) {
            if (done()) return true;
            harness().advanceFrames(1);
        }
        return done();
    }

    // Whether the first launch's controls guide stands over the title.
    bool controlsGuideShown() const {
        engine::Node* top = screen("Layer_Top");
        if (top == nullptr) return false;
        for (engine::Node* child : top->children()) {
            if (child->typeName() == "Layer_ControlsGuide") return true;
        }
        return false;
    }
    // Closes the guide, when it shows, with a tap anywhere, as a player does.
    void closeControlsGuide() {
        if (!controlsGuideShown()) return;
        harness().tap({375, 667});
        EXPECT_FALSE(controlsGuideShown());
    }

    engine::Node* root_ = nullptr;

  private:
    std::unique_ptr<engine::Harness> harness_;
};
