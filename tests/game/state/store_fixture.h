// Opens the persistent store on a fresh database file in a temporary folder for each test and
// reopens it on demand, so tests can check what survives a restart.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/services/persistent_store.h"

class FreshStore : public testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "hb_state_XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        ASSERT_TRUE(store().open(dbPath()));
    }
    void TearDown() override {
        store().close();
        std::filesystem::remove_all(dir_);
    }

    // Closes and opens the database again, as a restart of the program would.
    void reopen() {
        store().close();
        ASSERT_TRUE(store().open(dbPath()));
    }

    static engine::PersistentStore& store() { return engine::PersistentStore::instance(); }
    std::string dbPath() const { return (dir_ / "store.sqlite3").string(); }

  private:
    std::filesystem::path dir_;
};
