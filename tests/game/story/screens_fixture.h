// Shared set-up of the screen tests: a headless stage on a virtual clock with an empty root
// scene, the demo content pack (built into the build tree) on the game's search paths with the
// common sheets loaded, a fresh store per test, a recording host bridge and recorded device
// calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/harness/harness.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/resource_files.h"
#include "engine/resources/sprite_frame.h"
#include "engine/services/device.h"
#include "engine/services/persistent_store.h"
#include "game/base/SoundController.h"
#include "game/base/Utils.h"
#include "game/state/EntryInterstitial.h"
#include "game/platform/DesktopHostBridge.h"
#include "game/platform/HostBridge.h"
#include "game/state/GameController.h"
#include "tests/support/temp_folder.h"

namespace screens_test {

inline const std::string kDemoPack = std::string(HB_BUILD_DIR) + "/content/demo";

// Counts the review prompts and reports the design metrics at density 2 (banner 100 units).
class RecordingHost : public HostBridge {
  public:
    explicit RecordingHost(int* reviews) : reviews_(reviews) {}
    float getDensity() override { return 2.0f; }
    int getScreenWidth() override { return 750; }
    int getScreenHeight() override { return 1334; }
    void showPopupReview() override { ++*reviews_; }

  private:
    int* reviews_;
};

class ScreensTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kDemoPack + "/res"))
            << "the demo pack is built by the target hb_demo_pack";
        ASSERT_FALSE(dir_.empty()) << "no temporary folder";
        ASSERT_TRUE(engine::PersistentStore::instance().open(storePath()));

        auto& files = engine::ResourceFiles::instance();
        files.setRoot(kDemoPack);
        files.setSearchPaths({"res", "fonts", "data", "sounds"});
        Utils::loadUpSpriteFrameCached("novel_common_0001.plist");
        Utils::loadUpSpriteFrameCached("novel_common_0002.plist");

        HostBridge::install(std::make_unique<RecordingHost>(&reviews_));
        engine::Device::instance().setHeadless(true);
        engine::Device::instance().clearRecord();
        engine::Device::instance().setUrlOpener([](const std::string&) { return true; });
        SoundController::getInstance().stopBackgroundMusic();
        entry_interstitial::take();  // no ad claimed by an earlier test

        harness_ = std::make_unique<engine::Harness>();
        root_ = engine::Node::create();
        harness_->runScene(root_);
    }

    void TearDown() override {
        harness_.reset();
        HostBridge::install(std::make_unique<DesktopHostBridge>(DesktopHostBridge::Metrics{}));
        engine::FrameCache::instance().removeSheet("novel_top_0001.plist");
        engine::PersistentStore::instance().close();
    }

    std::string storePath() const { return (dir_ / "store.sqlite3").string(); }

    // Closes and opens the store again, as a restart of the program would.
    void restartStore() {
        engine::PersistentStore::instance().close();
        ASSERT_TRUE(engine::PersistentStore::instance().open(storePath()));
    }

    engine::Harness& harness() { return *harness_; }
    engine::Node* root() const { return root_; }
    static GameController& game() { return GameController::getInstance(); }

    // A tap on the centre of the node's content.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        harness().tap(
            node->toWorld({node->contentSize().width / 2, node->contentSize().height / 2}));
    }

    // The root scene's children of the given type name.
    std::vector<engine::Node*> screensOfType(const std::string& type) const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : root_->children()) {
            if (child->typeName() == type) found.push_back(child);
        }
        return found;
    }
    engine::Node* screenOfType(const std::string& type) const {
        auto found = screensOfType(type);
        return found.empty() ? nullptr : found.front();
    }
    // The black covers of running screen changes (z-order 19 in the root scene).
    int changeCovers() const {
        int covers = 0;
        for (engine::Node* child : root_->children()) covers += child->zOrder() == 19;
        return covers;
    }

    const engine::DeviceRecord& device() const { return engine::Device::instance().record(); }
    int reviews() const { return reviews_; }

  private:
    TempFolder temp_{"hb_screens"};
    const std::filesystem::path dir_ = temp_.dir();
    std::unique_ptr<engine::Harness> harness_;
    engine::Node* root_ = nullptr;
    int reviews_ = 0;
};

// The frame's content size from the loaded sheets (zero when missing).
inline engine::Size frameSize(const std::string& frame) {
    auto found = engine::FrameCache::instance().find(frame);
    return found ? found->originalSize() : engine::Size{};
}

}  // namespace screens_test
