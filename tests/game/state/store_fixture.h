// Opens the persistent store on a fresh database file in a temporary folder for each test and
// reopens it on demand, so tests can check what survives a restart.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/services/persistent_store.h"
#include "tests/support/temp_folder.h"

class FreshStore : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.empty()) << "no temporary folder";
        ASSERT_TRUE(store().open(dbPath()));
    }
    void TearDown() override { store().close(); }

    // Closes and opens the database again, as a restart of the program would.
    void reopen() {
        store().close();
        ASSERT_TRUE(store().open(dbPath()));
    }

    static engine::PersistentStore& store() { return engine::PersistentStore::instance(); }
    std::string dbPath() const { return (dir_ / "store.sqlite3").string(); }

  private:
    TempFolder temp_{"hb_state"};
    const std::filesystem::path dir_ = temp_.dir();
};
