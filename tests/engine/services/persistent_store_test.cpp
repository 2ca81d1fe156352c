// The persistent store: typed entries and defaults, type mismatches, odd keys, batches, the
// default location, recovery from damaged files, and durability when the process is killed.
#include "engine/services/persistent_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>

#include "tests/support/temp_folder.h"

using engine::PersistentStore;

namespace {

// Checks the store against real SQLite files in scratch folders. Tests on the fixture begin with
// an open database and prove persistence by closing the store and opening the same path again.
// Others go round the store: a raw SQLite connection plants rows, a second store watches for
// commits, and a forked child is killed between writes. The location and recovery tests stand
// outside the fixture, since they must arrange the environment or the file's bytes before a store
// opens. Environment variables belong to the whole process, so the tests that change them put the
// old values back.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(store.open(dbPath())); }
    std::string dbPath() const { return folder.file("store.sqlite3"); }
    // Closing first makes the reads that follow come from the file. A failed ASSERT_TRUE leaves
    // only this helper, so the calling test still runs on to its own checks.
    void reopen() {
        store.close();
        ASSERT_TRUE(store.open(dbPath()));
    }

    // Declared before the store, so it is destroyed after it: members go in reverse order.
    TempFolder folder;
    PersistentStore store;
};

TEST_F(StoreTest, EveryTypeRoundTripsAndSurvivesReopening) {
    static const char kText[] = "UTF-8 ヒカル, a \0 byte, \"quotes\"";
    // The explicit length keeps the zero byte in the middle; built from the pointer alone, the
    // string would end there. The 1 taken off is the literal's own terminator.
    const std::string text(kText, sizeof kText - 1);
    store.setString("s", text);
    store.setString("empty", "");
    store.setInt("min", std::numeric_limits<int>::min());
    store.setInt("max", std::numeric_limits<int>::max());
    // 0.04 has no exact binary form, but a float widened to SQLite's 8-byte real and narrowed
    // again is the same float, so the check below needs no tolerance.
    store.setFloat("speed", 0.04f);
    store.setFloat("inf", std::numeric_limits<float>::infinity());
    store.setBool("yes", true);
    store.setBool("no", false);
    reopen();

    EXPECT_EQ(store.getString("s"), text);
    EXPECT_EQ(store.getString("empty", "fallback"), "");
    // The default differs from the stored value, so a lost entry cannot pass for a stored one; the
    // same goes for the true given to getBool("no") below.
    EXPECT_EQ(store.getInt("min", 7), std::numeric_limits<int>::min());
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.getFloat("speed"), 0.04f);
    EXPECT_EQ(store.getFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(store.getBool("yes"));
    EXPECT_FALSE(store.getBool("no", true));

    store.close();  // the file's header names the WAL journal (bytes 18 and 19 are 2)
    // Twenty bytes are kept, so substr(18) leaves the two at offsets 18 and 19. Fewer than 18
    // bytes would make it throw std::out_of_range.
    const std::string header = TempFolder::read(dbPath()).substr(0, 20);
    EXPECT_EQ(header.substr(18), std::string("\2\2", 2));
}

TEST_F(StoreTest, MissingEntriesReadAsTheGettersDefault) {
    EXPECT_EQ(store.getString("none", "ヒカル"), "ヒカル");
    EXPECT_EQ(store.getInt("none", 1), 1);
    EXPECT_EQ(store.getFloat("none", 1.0f), 1.0f);
    EXPECT_TRUE(store.getBool("none", true));
    // Asked after the getters, so it also shows that reading a default does not create the entry.
    EXPECT_FALSE(store.has("none"));
    // NaN cannot be stored as a number: it reads as the default.
    store.setFloat("nan", std::nanf(""));
    EXPECT_EQ(store.getFloat("nan", 0.5f), 0.5f);
}

TEST_F(StoreTest, AnEntryOfAnotherTypeReadsAsTheDefault) {
    store.setString("string", "12");
    store.setInt("int", 1);
    store.setFloat("float", 1.0f);
    store.setBool("bool", true);
    for (const char* key : {"string", "int", "float", "bool"}) {
        SCOPED_TRACE(key);
        const std::string name = key;
        // Both sides are booleans: a getter must give its default exactly when the entry has
        // another type. For "int", getInt returns 1, so 1 == -5 is false and so is name != "int".
        // For "string", getInt must return -5: the text "12" is not parsed as a number. This works
        // only while each default differs from the value stored above.
        EXPECT_EQ(store.getString(key, "d") == "d", name != "string");
        EXPECT_EQ(store.getInt(key, -5) == -5, name != "int");
        EXPECT_EQ(store.getFloat(key, -5.0f) == -5.0f, name != "float");
        EXPECT_EQ(store.getBool(key, false) == false, name != "bool");
        EXPECT_TRUE(store.has(key));
    }
    // Writing another type replaces the entry and its type.
    store.setString("int", "now text");
    EXPECT_EQ(store.getInt("int", 9), 9);
    EXPECT_EQ(store.getString("int"), "now text");
}

// Rows written by something else: numbers that do not fit the getter read as its default.
TEST_F(StoreTest, NumbersThatDoNotFitReadAsTheDefault) {
    // The table already exists, made when SetUp opened the store, so the raw connection only has
    // to insert.
    store.close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
    // The columns are key, type and value. Type 2 is what getInt accepts ('edge') and type 3 what
    // getFloat accepts ('whole float'), so the other rows with these types fail on their value and
    // not on their type.
    const char* rows =
        "INSERT INTO entries VALUES ('wide', 2, 4294967301);"  // 2^32 + 5
        "INSERT INTO entries VALUES ('low', 2, -2147483649);"
        "INSERT INTO entries VALUES ('edge', 2, 2147483647);"
        "INSERT INTO entries VALUES ('text int', 2, 'seven');"
        "INSERT INTO entries VALUES ('real int', 2, 3.5);"
        "INSERT INTO entries VALUES ('wide bool', 4, 4294967297);"
        "INSERT INTO entries VALUES ('huge float', 3, 1e300);"
        "INSERT INTO entries VALUES ('whole float', 3, 2);";
    ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(store.open(dbPath()));
    // Cut to 32 bits, 2^32 + 5 would read as 5; the -1 shows that the range is checked before
    // narrowing.
    EXPECT_EQ(store.getInt("wide", -1), -1);
    EXPECT_EQ(store.getInt("low", -1), -1);
    EXPECT_EQ(store.getInt("edge", -1), 2147483647);
    EXPECT_EQ(store.getInt("text int", -1), -1);
    EXPECT_EQ(store.getInt("real int", -1), -1);
    // 4294967297 is 2^32 + 1, which is 1 when cut to 32 bits and nonzero when not, so false can
    // only be the default.
    EXPECT_EQ(store.getBool("wide bool", false), false);
    EXPECT_EQ(store.getFloat("huge float", -1.0f), -1.0f);
    // An integer in a float entry is accepted and converted, unlike 3.5 in an int entry, which
    // would lose its fraction.
    EXPECT_EQ(store.getFloat("whole float", -1.0f), 2.0f);
}

TEST_F(StoreTest, EraseRemovesOnlyThatEntryDurably) {
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.erase("a");
    // Erasing a key that was never set must leave the other entries alone.
    store.erase("never-set");
    reopen();
    EXPECT_FALSE(store.has("a"));
    EXPECT_EQ(store.getInt("a", 42), 42);
    EXPECT_EQ(store.getInt("b"), 2);
}

TEST_F(StoreTest, OddKeysAreStoredVerbatim) {
    // Several keys differ only by case, by spaces or after a zero byte. Were "a\0b" cut at the
    // zero, it would share an entry with "a", and the later write of 108 would replace its 107.
    const std::vector<std::string> keys = {
        "it's",
        "\"double\"",
        "x'); DROP TABLE entries; --",
        "key_current_game_step_in_scene_' OR '1'='1",
        "%s%n%d",
        "鍵_ヒカル_🔑",
        "",
        std::string("a\0b", 3),
        "a",
        "A",
        " a ",
    };
    for (size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 100);
    reopen();
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.getInt(keys[i], -1), static_cast<int>(i) + 100);
    }
    // Spliced into the SQL text, this key could end the statement and drop the table; the read of
    // "a" afterwards shows the table still stands.
    store.erase("x'); DROP TABLE entries; --");
    // "a" is at index 8, so 108 is expected.
    EXPECT_EQ(store.getInt("a"),
              static_cast<int>(std::find(keys.begin(), keys.end(), "a") - keys.begin()) + 100);
}

TEST_F(StoreTest, BatchIsOneCommitAtTheOutermostEnd) {
    // A second connection to the same file sees committed data only, which makes it the witness of
    // when the batch commits.
    PersistentStore observer;
    ASSERT_TRUE(observer.open(dbPath()));
    // Taken as a baseline, because opening the store may already have committed something.
    const uint64_t commits = store.commitCount();
    {
        PersistentStore::Batch outer(store);
        store.setInt("k1", 1);
        {
            PersistentStore::Batch inner(store);
            store.setInt("k2", 2);
            store.erase("k1");
            store.flush();  // does not break the group apart
        }
        EXPECT_FALSE(store.has("k1"));
        EXPECT_EQ(store.getInt("k2"), 2);  // the writer sees its own writes
        EXPECT_FALSE(observer.has("k2"));  // nobody else does yet
        // The inner batch has ended and flush() has been called, yet the count stands still: only
        // the end of the outer batch commits.
        EXPECT_EQ(store.commitCount(), commits);
    }
    EXPECT_EQ(observer.getInt("k2"), 2);
    // Two sets and an erase add up to one commit.
    EXPECT_EQ(store.commitCount(), commits + 1);
    store.setInt("k3", 3);  // after the batch, setters commit on their own again
    EXPECT_EQ(observer.getInt("k3"), 3);
    EXPECT_EQ(store.commitCount(), commits + 2);
}

TEST(StoreLocation, DefaultPathFollowsTheEnvironment) {
    struct Case {
        std::optional<std::string> dataDir, xdg, home;
        std::string expected;
    };
    // The first variable names the folder itself, while the other two are bases that get a
    // subfolder: with the first unset, "/x" gives "/x/hollowbright/store.sqlite3". std::nullopt
    // means the variable is unset.
    const Case cases[] = {
        {"/d/hb", "/x", "/h", "/d/hb/store.sqlite3"},
        {"", "/x", "/h", "/x/hollowbright/store.sqlite3"},
        {std::nullopt, "/x", "/h", "/x/hollowbright/store.sqlite3"},
        {std::nullopt, "", "/h", "/h/.local/share/hollowbright/store.sqlite3"},
        {std::nullopt, std::nullopt, "/h", "/h/.local/share/hollowbright/store.sqlite3"},
    };
    // Copies the value, since a later setenv may invalidate the pointer getenv returned.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto apply = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    const auto oldData = saved("HOLLOWBRIGHT_DATA_DIR"), oldXdg = saved("XDG_DATA_HOME"),
               oldHome = saved("HOME");
    for (const Case& c : cases) {
        apply("HOLLOWBRIGHT_DATA_DIR", c.dataDir);
        apply("XDG_DATA_HOME", c.xdg);
        apply("HOME", c.home);
        // EXPECT and not ASSERT: a mismatch must not skip the restoring below.
        EXPECT_EQ(PersistentStore::defaultPath(), c.expected);
    }
    apply("HOLLOWBRIGHT_DATA_DIR", oldData);
    apply("XDG_DATA_HOME", oldXdg);
    apply("HOME", oldHome);
}

TEST(StoreLocation, FirstUseWithoutOpenCreatesTheDefaultFolders) {
    TempFolder folder;
    const std::string dataDir = folder.file("deep/er/data");
    const char* previous = std::getenv("HOLLOWBRIGHT_DATA_DIR");
    const std::string saved = previous ? previous : "";
    setenv("HOLLOWBRIGHT_DATA_DIR", dataDir.c_str(), 1);
    {
        // No open() here: the first setString opens the default path, which the environment must
        // already name.
        PersistentStore store;
        store.setString("key_user_name", "Aoi");
        EXPECT_EQ(store.path(), dataDir + "/store.sqlite3");
        store.close();
        EXPECT_EQ(store.getString("key_user_name"), "Aoi");  // reopens the same file
    }
    // The old pointer serves only to tell set from unset; its text was copied before setenv could
    // invalidate it.
    if (previous)
        setenv("HOLLOWBRIGHT_DATA_DIR", saved.c_str(), 1);
    else
        unsetenv("HOLLOWBRIGHT_DATA_DIR");
    PersistentStore again;
    ASSERT_TRUE(again.openInFolder(dataDir));
    EXPECT_EQ(again.getString("key_user_name"), "Aoi");
}

// A real database file with enough entries to span many pages.
std::string makeDatabaseBytes(const TempFolder& folder) {
    const std::string file = folder.file("source.sqlite3");
    {
        PersistentStore store;
        store.open(file);
        // Destroyed before the store, being declared after it: the batch commits, the store
        // closes, and only then are the bytes read. The 2000 texts of 100 characters come to at
        // least 200,000 bytes, well over the size the recovery test asks for.
        PersistentStore::Batch batch(store);
        for (int i = 0; i < 2000; ++i)
            store.setString("entry" + std::to_string(i), std::string(100, 'x'));
    }
    return TempFolder::read(file);
}

TEST(StoreRecovery, DamagedFilesAreMovedAsideAndTheStoreStartsWithDefaults) {
    TempFolder folder;
    const std::string database = makeDatabaseBytes(folder);
    ASSERT_GT(database.size(), 100000u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // SQLite's file header takes 100 bytes. Keeping 60 cuts into it; keeping all 100 and zeroing
    // the rest leaves a valid header and the right length over unusable pages.
    const Case cases[] = {
        {"garbage", std::string(5000, '\x5a')},
        {"text file", "key_user_name=ヒカル\nkey_passcode=4736\n"},
        {"truncated to half", database.substr(0, database.size() / 2)},
        {"truncated inside the header", database.substr(0, 60)},
        {"header kept, pages zeroed",
         database.substr(0, 100) + std::string(database.size() - 100, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        data.write("store.sqlite3", c.bytes);
        PersistentStore store;
        // Set before open(), which stamps the moved file's name with this time.
        store.setTimeSource([] { return std::time_t{1767225600}; });  // 2026-01-01 00:00:00 UTC

        testing::internal::CaptureStderr();
        EXPECT_TRUE(store.open(data.file("store.sqlite3")));
        const std::string message = testing::internal::GetCapturedStderr();

        const std::string aside = data.file("store.sqlite3.corrupt-20260101T000000Z");
        EXPECT_EQ(TempFolder::read(aside), c.bytes);
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find(aside), std::string::npos) << message;
        EXPECT_FALSE(store.has("entry1"));
        EXPECT_EQ(store.getString("key_user_name", "ヒカル"), "ヒカル");

        // Written, closed and read by another store, to show that the replacement is a real file
        // and not the memory fallback.
        store.setInt("after", 5);
        store.close();
        PersistentStore reread;
        ASSERT_TRUE(reread.open(data.file("store.sqlite3")));
        EXPECT_EQ(reread.getInt("after"), 5);
    }
}

TEST(StoreRecovery, ASecondDamagedFileGetsItsOwnName) {
    TempFolder data;
    // Both rounds share one folder and one fixed time, so the second file wants a name already
    // taken and gets "-2".
    for (int round = 0; round < 2; ++round) {
        data.write("store.sqlite3",
                   "not a database, round " + std::to_string(round) + std::string(600, '!'));
        PersistentStore store;
        store.setTimeSource([] { return std::time_t{1767225600}; });
        testing::internal::CaptureStderr();
        store.open(data.file("store.sqlite3"));
        testing::internal::GetCapturedStderr();
    }
    EXPECT_TRUE(std::filesystem::exists(data.file("store.sqlite3.corrupt-20260101T000000Z")));
    EXPECT_TRUE(std::filesystem::exists(data.file("store.sqlite3.corrupt-20260101T000000Z-2")));
}

TEST(StoreRecovery, AnUnusableFolderFallsBackToMemoryAndSaysSo) {
    TempFolder folder;
    // A plain file where a folder is needed fails for any user, root included, which a permission
    // bit would not.
    folder.write("plain-file", "x");
    PersistentStore store;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.open(folder.file("plain-file/sub/store.sqlite3")));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("kept only until the game exits"), std::string::npos) << message;
    store.setInt("k", 3);
    EXPECT_EQ(store.getInt("k"), 3);
}

// The child sets keys one by one and reports each set that returned through a pipe; the
// parent kills it mid-burst. Every reported key must be in the file afterwards.
TEST(StoreDurability, EverySetThatReturnedSurvivesSigkill) {
    TempFolder folder;
    const std::string file = folder.file("store.sqlite3");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        PersistentStore store;
        store.open(file);
        for (int i = 0;; ++i) {
            store.setInt("burst_" + std::to_string(i), i);
            store.setString("text_" + std::to_string(i), std::string(200, 'a' + i % 26));
            // Written after both sets have returned, so one index vouches for both keys. _exit
            // keeps the child from running the test program's own exit handlers.
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // While the parent held a write end too, its reads would never see the end of the pipe after
    // the child's death.
    close(pipeFds[1]);
    std::set<int> reported;
    int value = 0;
    while (reported.size() < 150 && read(pipeFds[0], &value, sizeof value) == sizeof value) {
        reported.insert(value);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Tells a child killed mid-burst from one that left by _exit(1).
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) reported.insert(value);
    close(pipeFds[0]);

    ASSERT_GE(reported.size(), 150u);
    PersistentStore store;
    // The child never closed its store, so this open works on the files just as the kill left
    // them.
    ASSERT_TRUE(store.open(file));
    for (int i : reported) {
        ASSERT_EQ(store.getInt("burst_" + std::to_string(i), -1), i);
        ASSERT_EQ(store.getString("text_" + std::to_string(i)), std::string(200, 'a' + i % 26));
    }
}

}  // namespace
