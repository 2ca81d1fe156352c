// Shared set-up of the screen-base and reveal tests: a headless stage on the virtual clock, the
// game-frame fixture sheets and the system's Noto CJK fonts as resources, and a fresh store.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/harness/harness.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/resource_files.h"
#include "engine/services/persistent_store.h"
#include "tests/support/temp_folder.h"

// Each test gets its own store file, an empty frame cache and a new stage from SetUp; TearDown
// releases them in reverse order. A derived fixture runs the base SetUp before its own steps and
// the base TearDown after them. Sheets are not loaded by default, so a test can also check
// behaviour without them, and harness() and scene() may be used only between SetUp and TearDown.
class FrameFixture : public testing::Test {
  protected:
    static constexpr const char* kSheet1 = "novel_common_0001.plist";
    static constexpr const char* kSheet2 = "novel_common_0002.plist";
    static constexpr const char* kSans = "NotoSansCJK-Regular.ttc";

    void SetUp() override {
        ASSERT_FALSE(dir_.empty()) << "no temporary folder";
        ASSERT_TRUE(engine::PersistentStore::instance().open((dir_ / "store.sqlite3").string()));
        engine::ResourceFiles& files = engine::ResourceFiles::instance();
        files.setRoot("/");
        files.setSearchPaths(
            {std::string(HB_TEST_FIXTURES) + "/game/res", "/usr/share/fonts/opentype/noto"});
        engine::FrameCache::instance().clear();
        harness_ = std::make_unique<engine::Harness>();
    }
    void TearDown() override {
        // The stage goes first, so code run by its destruction still finds the cache filled and
        // the store open.
        harness_.reset();
        engine::FrameCache::instance().clear();
        engine::PersistentStore::instance().close();
    }

    engine::Harness& harness() { return *harness_; }
    engine::Node* scene() { return harness_->scene(); }
    void loadCommonSheets() {
        ASSERT_TRUE(engine::FrameCache::instance().addSheet(kSheet1));
        ASSERT_TRUE(engine::FrameCache::instance().addSheet(kSheet2));
    }

  private:
    // Must stay declared before dir_, whose initialiser reads it.
    TempFolder temp_{"hb_frame"};
    const std::filesystem::path dir_ = temp_.dir();
    std::unique_ptr<engine::Harness> harness_;
};
