// The scene script cache: an unchanged file gives the table read before; a change of content
// under the same size, of size, of identity or of time stamp reads it again; a file stamped too
// recently to be trusted is read at every look-up; a missing file gives no table; the oldest
// script goes when more are kept than the cache holds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/resources/resource_files.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/SceneScriptCache.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class SceneScriptCacheTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty());
        fs::create_directories(temp_.dir() / "data");
        auto& files = engine::ResourceFiles::instance();
        files.setRoot(temp_.path());
        files.setSearchPaths({});
        cache().clear();
    }
    void TearDown() override { cache().clear(); }

    static SceneScriptCache& cache() { return SceneScriptCache::instance(); }
    fs::path script(const std::string& scene) const {
        return temp_.dir() / "data" / (scene + "章.csv");
    }
    // Writes the script with its time stamp an hour back (or at `stamp`), as a file that has
    // been on disk a while.
    void write(const std::string& scene, const std::string& text,
               fs::file_time_type stamp = fs::file_time_type::clock::now() -
                                          std::chrono::hours(1)) {
        temp_.write(fs::relative(script(scene), temp_.dir()).string(), text);
        fs::last_write_time(script(scene), stamp);
    }
    static std::string cell(const std::shared_ptr<const CsvParser>& table, uint32_t row) {
        return table ? std::string(table->getData(row, 1)) : "<none>";
    }

    TempFolder temp_{"hb_script_cache"};
};

TEST_F(SceneScriptCacheTest, AnUnchangedFileIsNotReadAgain) {
    write("1", "h,h\n1,first\n2,second\n");
    auto first = cache().open("1");
    ASSERT_TRUE(first);
    EXPECT_EQ(cell(first, 2), "second");
    auto again = cache().open("1");
    EXPECT_EQ(again, first) << "the same table";
    EXPECT_EQ(cache().fileReads(), 1u);
}

// Each edit keeps what the others leave alone, so only one part of the stamp tells it apart.
TEST_F(SceneScriptCacheTest, AnyChangeOfTheFileReadsItAgain) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* expected;
    };
    const Case cases[] = {
        {"same size, new time stamp",
         [&] { write("1", "h,h\n1,EDITED\n", old + std::chrono::seconds(1)); }, "EDITED"},
        {"same size, time stamp one nanosecond later",
         [&] { write("1", "h,h\n1,EDITED\n", old + std::chrono::nanoseconds(1)); }, "EDITED"},
        {"other size, time stamp put back", [&] { write("1", "h,h\n1,longer text\n", old); },
         "longer text"},
        {"another file put in its place, same size and time stamp",
         [&] {
             const fs::path other = script("1").string() + ".new";
             temp_.write(fs::relative(other, temp_.dir()).string(), "h,h\n1,REPLACE\n");
             fs::last_write_time(other, old);
             fs::rename(other, script("1"));
         },
         "REPLACE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cache().clear();
        write("1", "h,h\n1,original\n", old);
        EXPECT_EQ(cell(cache().open("1"), 1), "original");
        c.edit();
        EXPECT_EQ(cell(cache().open("1"), 1), c.expected);
        EXPECT_EQ(cache().fileReads(), 2u);
    }
}

TEST_F(SceneScriptCacheTest, AFileStampedJustNowIsReadAtEveryLookUpUntilItSettles) {
    write("1", "h,h\n1,fresh\n", fs::file_time_type::clock::now());
    EXPECT_EQ(cell(cache().open("1"), 1), "fresh");
    EXPECT_EQ(cell(cache().open("1"), 1), "fresh");
    EXPECT_EQ(cache().fileReads(), 2u) << "a write in the same clock tick would carry this stamp";
    fs::last_write_time(script("1"), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    cache().open("1");
    cache().open("1");
    EXPECT_EQ(cache().fileReads(), 3u) << "settled after one more read";
}

TEST_F(SceneScriptCacheTest, MissingScriptsGiveNoTable) {
    EXPECT_EQ(cache().open("9"), nullptr);
    EXPECT_EQ(cache().open("../1"), nullptr) << "an id naming another folder names no script";
    write("1", "h,h\n1,here\n");
    auto held = cache().open("1");
    fs::remove(script("1"));
    EXPECT_EQ(cache().open("1"), nullptr) << "a removed script is gone at the next look-up";
    EXPECT_EQ(cell(held, 1), "here") << "a table handed out stays valid";
}

TEST_F(SceneScriptCacheTest, TheLeastRecentlyUsedScriptGoesFirst) {
    const size_t n = SceneScriptCache::kCapacity;
    for (size_t i = 0; i <= n; ++i) write(std::to_string(i), "h,h\n1,x\n");
    for (size_t i = 0; i < n; ++i) cache().open(std::to_string(i));
    cache().open("0");                // "0" is the most recent now, "1" the oldest
    cache().open(std::to_string(n));  // one more than the cache holds: "1" goes
    EXPECT_EQ(cache().fileReads(), n + 1);
    cache().open("0");
    EXPECT_EQ(cache().fileReads(), n + 1) << "kept";
    cache().open("1");
    EXPECT_EQ(cache().fileReads(), n + 2) << "read again";
}

}  // namespace
