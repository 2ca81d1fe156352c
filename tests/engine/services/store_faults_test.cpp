// Saving that never blocks: a store file that cannot be written (read-only, locked, on a
// read-only mount, owned by another user, on a full disk, or beside a directory in place of
// its journal) keeps what is set in memory, reads it back, says so once, writes it all once the
// file takes writes again, and is never moved aside or changed while it cannot be used. A
// child killed while saves fail and after they recover loses nothing that reached the disk.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/services/persistent_store.h"
#include "tests/engine/services/store_fault_support.h"
#include "tests/support/temp_folder.h"

using engine::PersistentStore;
using engine::SaveProblem;
using engine::SaveStatus;

namespace {

namespace fs = std::filesystem;

// Counts what the store tells: each time saving stops and each time it works again.
struct Told {
    std::vector<SaveStatus> statuses;
    void listenTo(PersistentStore& store) {
        store.setStatusListener([this](const SaveStatus& s) { statuses.push_back(s); });
    }
    int stopped() const {
        int n = 0;
        for (const auto& s : statuses) n += s.saving() ? 0 : 1;
        return n;
    }
    int resumed() const { return static_cast<int>(statuses.size()) - stopped(); }
};

// One way for a store file to refuse writes for a while.
struct Fault {
    const char* name;
    SaveProblem problem;
    bool duringPlay;  // applied to an open, healthy store (else before the store opens)
    // Makes the store in `dir` unwritable; `where` is set to the store folder to use. An empty
    // result means it was applied; otherwise it is why it cannot be here.
    std::function<std::string(const TempFolder& dir, std::string& where)> apply;
    std::function<void()> clear;
};

std::vector<Fault> faults(std::shared_ptr<hbtest::TestMount> mount) {
    std::vector<Fault> all;
    all.push_back({"read-only file", SaveProblem::ReadOnly, false,
                   [](const TempFolder& dir, std::string& where) -> std::string {
                       where = dir.file("data");
                       const std::string file = where + "/store.sqlite3";
                       if (geteuid() != 0) {  // root writes through mode 0444
                           fs::permissions(file, fs::perms::owner_read | fs::perms::group_read |
                                                     fs::perms::others_read);
                           return {};
                       }
                       return hbtest::setImmutable(file, true)
                                  ? std::string()
                                  : "the immutable attribute is not available";
                   },
                   nullptr});
    all.push_back({"read-only bind mount", SaveProblem::ReadOnly, false,
                   [mount](const TempFolder& dir, std::string& where) -> std::string {
                       where = dir.file("view");
                       return mount->readOnlyBind(dir.file("data"), where) ? std::string()
                                                                           : mount->why();
                   },
                   [mount] { mount->setReadOnly(false); }});
    all.push_back({"directory in place of the journal", SaveProblem::Unavailable, false,
                   [](const TempFolder& dir, std::string& where) -> std::string {
                       where = dir.file("data");
                       fs::create_directory(where + "/store.sqlite3-wal");
                       return {};
                   },
                   nullptr});
    return all;
}

// Sets up a store in dir/data holding step 3, closed.
void storeWithProgress(const TempFolder& dir) {
    fs::create_directories(dir.file("data"));
    PersistentStore store;
    ASSERT_TRUE(store.openInFolder(dir.file("data")));
    store.setInt("step", 3);
    store.setString("name", "ミナ");
}

std::string bytesOf(const std::string& file) {
    return TempFolder::read(file);
}

bool anythingMovedAside(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

TEST(StoreFaults, TheGameGoesOnIsToldOnceAndSavesEverythingOnceTheFileWorks) {
    auto mount = std::make_shared<hbtest::TestMount>();
    for (Fault& fault : faults(mount)) {
        SCOPED_TRACE(fault.name);
        TempFolder dir;
        storeWithProgress(dir);
        const std::string untouched = bytesOf(dir.file("data/store.sqlite3"));
        std::string where;
        if (std::string why = fault.apply(dir, where); !why.empty()) {
            std::cout << "[ SKIPPED  ] " << fault.name << ": " << why << "\n";
            continue;
        }
        const std::string file = where + "/store.sqlite3";
        const std::string real = dir.file("data/store.sqlite3");
        if (!fault.clear) {
            fault.clear = [&] {
                hbtest::setImmutable(real, false);
                fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
                fs::remove(real + "-wal");
            };
        }

        hbtest::ImmutableGuard unlock(real);
        PersistentStore store;
        Told told;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store.openInFolder(where));
        told.listenTo(store);                // a listener set while saving fails hears it at once
        EXPECT_EQ(store.getInt("step"), 3);  // what the file holds is still read
        for (int step = 4; step <= 6; ++step) {
            store.setInt("step", step);
            EXPECT_EQ(store.getInt("step"), step);  // the story reads its step back and moves on
        }
        store.setString("name", "ユウ");
        store.erase("missing");
        const std::string told_ = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(told_.begin(), told_.end(), '\n'), 1) << told_;
        ASSERT_EQ(told.statuses.size(), 1u);
        EXPECT_EQ(told.statuses[0].problem, fault.problem) << told.statuses[0].detail;
        EXPECT_EQ(store.status().problem, fault.problem);
        EXPECT_EQ(store.getString("name"), "ユウ");
        EXPECT_EQ(store.unsavedCount(), 3u);
        // The file is left as it was: not moved aside, not written.
        EXPECT_EQ(bytesOf(real), untouched);
        EXPECT_FALSE(anythingMovedAside(dir.file("data")));

        fault.clear();
        testing::internal::CaptureStderr();
        store.setInt("step", 7);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(told.stopped(), 1);
        EXPECT_EQ(told.resumed(), 1);
        EXPECT_TRUE(store.status().saving());
        EXPECT_EQ(store.unsavedCount(), 0u);
        store.close();

        PersistentStore next;  // the next start
        ASSERT_TRUE(next.open(real));
        EXPECT_EQ(next.getInt("step"), 7);
        EXPECT_EQ(next.getString("name"), "ユウ");
    }
}

// A store in dir/data whose newest progress (step 7, over the step 2 its main file holds) is only
// in its write-ahead log, with no -shm beside it: what a game killed before its log was copied
// into the file leaves, once the log's index is gone.
void storeWithProgressOnlyInItsLog(const TempFolder& dir) {
    fs::create_directories(dir.file("data"));
    const std::string file = dir.file("data/store.sqlite3");
    {
        PersistentStore store;
        ASSERT_TRUE(store.open(file));
        store.setInt("step", 2);
        store.setString("name", "ミナ");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "UPDATE entries SET value = 7 WHERE key = 'step'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    fs::remove(file + "-shm");
    ASSERT_GT(fs::file_size(file + "-wal"), 0u) << "the step is not only in the log";
}

// Where the -shm cannot be made or used, and how it is mended mid-run.
struct LogFault {
    const char* name;
    // Makes the fault; `where` is set to the store folder to use; empty, or why it cannot be.
    std::function<std::string(const TempFolder& dir, std::string& where)> apply;
    std::function<void(const TempFolder& dir)> mend;
};

std::vector<LogFault> logFaults(std::shared_ptr<hbtest::TestMount> mount) {
    return {
        {"read-only folder",
         [mount](const TempFolder& dir, std::string& where) -> std::string {
             where = dir.file("view");
             return mount->readOnlyBind(dir.file("data"), where) ? std::string() : mount->why();
         },
         [mount](const TempFolder&) { mount->setReadOnly(false); }},
        {"folder in place of the -shm",
         [](const TempFolder& dir, std::string& where) -> std::string {
             where = dir.file("data");
             fs::create_directory(where + "/store.sqlite3-shm");
             return {};
         },
         [](const TempFolder& dir) { fs::remove(dir.file("data/store.sqlite3-shm")); }},
    };
}

TEST(StoreFaults, AStoreWhoseLogCannotBeIndexedResumesAtItsNewestStepAndNeverLowersIt) {
    auto mount = std::make_shared<hbtest::TestMount>();
    for (LogFault& fault : logFaults(mount)) {
        SCOPED_TRACE(fault.name);
        TempFolder dir;
        storeWithProgressOnlyInItsLog(dir);
        std::string where;
        if (std::string why = fault.apply(dir, where); !why.empty()) {
            std::cout << "[ SKIPPED  ] " << fault.name << ": " << why << "\n";
            continue;
        }
        PersistentStore store;
        testing::internal::CaptureStderr();
        store.openInFolder(where);  // SQLite may use a -shm folder's place all the same
        EXPECT_EQ(store.getInt("step"), 7) << "the log's step is the newest";
        store.setInt("step", 8);
        EXPECT_EQ(store.getInt("step"), 8);
        testing::internal::GetCapturedStderr();

        fault.mend(dir);
        testing::internal::CaptureStderr();
        store.setString("name", "ユウ");
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(store.status().saving()) << store.status().detail;
        store.close();
        PersistentStore next;
        ASSERT_TRUE(next.openInFolder(dir.file("data")));
        EXPECT_EQ(next.getInt("step"), 8);
        EXPECT_EQ(next.getString("name"), "ユウ");
        EXPECT_FALSE(anythingMovedAside(dir.file("data")));
    }
}

// TMPDIR for a test's while, restored when it ends.
class TemporaryFolderSetting {
  public:
    explicit TemporaryFolderSetting(const std::string& value) {
        if (const char* was = std::getenv("TMPDIR")) was_ = was;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~TemporaryFolderSetting() {
        if (was_)
            ::setenv("TMPDIR", was_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

  private:
    std::optional<std::string> was_;
};

TEST(StoreFaults, WhereTheLogCannotBeReadAtAllNothingIsWrittenOverTheNewerValues) {
    TempFolder dir;
    storeWithProgressOnlyInItsLog(dir);
    hbtest::TestMount mount;
    const std::string where = dir.file("view");
    if (!mount.readOnlyBind(dir.file("data"), where)) GTEST_SKIP() << mount.why();
    // Nowhere to copy the file and its log to.
    TemporaryFolderSetting noTemporaryFolder(dir.file("missing"));
    PersistentStore store;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.openInFolder(where));
    EXPECT_EQ(store.getInt("step"), 2) << "only the main file can be read";
    store.setInt("step", 3);
    store.setInt("volume", 5);  // a key the log never held
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("store.sqlite3-wal cannot be read now"), std::string::npos) << said;

    mount.setReadOnly(false);
    testing::internal::CaptureStderr();
    store.setInt("chapter", 1);
    const std::string dropped = testing::internal::GetCapturedStderr();
    EXPECT_NE(dropped.find("1 setting(s) made while"), std::string::npos) << dropped;
    store.close();
    PersistentStore next;
    ASSERT_TRUE(next.openInFolder(dir.file("data")));
    EXPECT_EQ(next.getInt("step"), 7) << "the newer step on disk was written over";
    EXPECT_EQ(next.getInt("volume"), 5);
    EXPECT_EQ(next.getInt("chapter"), 1);
}

TEST(StoreFaults, WhatIsKeptIsSavedOnClosingOnceTheFaultIsGone) {
    TempFolder dir;
    storeWithProgress(dir);
    const std::string file = dir.file("data/store.sqlite3");
    fs::create_directory(file + "-wal");
    PersistentStore store;
    testing::internal::CaptureStderr();
    store.open(file);
    store.setInt("step", 9);
    testing::internal::GetCapturedStderr();
    fs::remove(file + "-wal");
    testing::internal::CaptureStderr();
    store.close();
    testing::internal::GetCapturedStderr();
    PersistentStore next;
    ASSERT_TRUE(next.open(file));
    EXPECT_EQ(next.getInt("step"), 9);
}

TEST(StoreFaults, AFullDiskDuringPlayKeepsTheStoryMoving) {
    TempFolder dir;
    hbtest::TestMount mount;
    if (!mount.tmpfs(dir.file("disk"), "8m")) GTEST_SKIP() << mount.why();
    const std::string file = dir.file("disk/store.sqlite3");
    PersistentStore store;
    ASSERT_TRUE(store.open(file));
    Told told;
    told.listenTo(store);
    store.setInt("step", 1);
    ASSERT_TRUE(hbtest::fillDisk(dir.file("disk/filler")));

    testing::internal::CaptureStderr();
    for (int step = 2; step <= 40; ++step) {
        store.setInt("step", step);
        store.setString("log" + std::to_string(step), std::string(3000, 'x'));
        ASSERT_EQ(store.getInt("step"), step);
    }
    const std::string message = testing::internal::GetCapturedStderr();
    ASSERT_EQ(told.statuses.size(), 1u);
    EXPECT_EQ(told.statuses[0].problem, SaveProblem::DiskFull) << told.statuses[0].detail;
    EXPECT_NE(message.find("the disk is full"), std::string::npos) << message;
    EXPECT_GT(store.unsavedCount(), 0u);

    fs::remove(dir.file("disk/filler"));
    testing::internal::CaptureStderr();
    store.setInt("step", 41);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.resumed(), 1);
    EXPECT_EQ(store.unsavedCount(), 0u);
    store.close();
    PersistentStore next;
    ASSERT_TRUE(next.open(file));
    EXPECT_EQ(next.getInt("step"), 41);
    EXPECT_EQ(next.getString("log20"), std::string(3000, 'x'));
}

// Root runs the store in a child that takes the rights of "nobody", on a file root owns; the
// parent hands the file over to the child's user while the child plays on.
TEST(StoreFaults, AFileOwnedByAnotherUserIsReportedAsSuch) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to play as another user";
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user \"nobody\"";
    TempFolder dir;
    storeWithProgress(dir);
    const std::string folder = dir.file("data"), file = folder + "/store.sqlite3";
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec |
                                    fs::perms::others_exec | fs::perms::group_read |
                                    fs::perms::others_read);
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::freopen("/dev/null", "w", stderr);
        if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(10);
        PersistentStore store;
        Told told;
        told.listenTo(store);
        store.open(file);
        store.setInt("step", 4);
        store.setInt("step", 5);
        if (store.getInt("step") != 5) _exit(11);
        if (told.statuses.size() != 1 ||
            told.statuses[0].problem != SaveProblem::OwnedByAnotherUser)
            _exit(12);
        char go = 0;
        if (write(toParent[1], &go, 1) != 1 || read(toChild[0], &go, 1) != 1) _exit(13);
        store.setInt("step", 6);  // the file is ours now
        if (told.resumed() != 1 || store.unsavedCount() != 0) _exit(14);
        _exit(0);
    }
    char go = 0;
    testing::internal::CaptureStderr();
    ASSERT_EQ(read(toParent[0], &go, 1), 1);
    testing::internal::GetCapturedStderr();
    for (const auto& entry : fs::directory_iterator(folder))
        ASSERT_EQ(chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(write(toChild[1], &go, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    PersistentStore next;
    ASSERT_TRUE(next.open(file));
    EXPECT_EQ(next.getInt("step"), 6);
}

// The child sets numbered values on a tiny disk that it fills and later frees; after each set
// it reports the number and whether everything set so far is on disk. Killed while saves fail
// or after they recover, every value set before a report of "on disk" must be in the file.
TEST(StoreFaults, AKilledChildLosesNothingThatReachedTheDisk) {
    for (int killAfter : {70, 130}) {
        SCOPED_TRACE(killAfter);
        TempFolder dir;
        hbtest::TestMount mount;
        if (!mount.tmpfs(dir.file("disk"), "8m")) GTEST_SKIP() << mount.why();
        const std::string file = dir.file("disk/store.sqlite3");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            std::freopen("/dev/null", "w", stderr);
            PersistentStore store;
            store.open(file);
            for (int i = 0;; ++i) {
                if (i == 50) hbtest::fillDisk(dir.file("disk/filler"));
                if (i == 100) fs::remove(dir.file("disk/filler"));
                store.setInt("v" + std::to_string(i), i);
                store.setString("t" + std::to_string(i), std::string(500, 'a' + i % 26));
                int report[2] = {i, store.unsavedCount() == 0 ? 1 : 0};
                if (write(fds[1], report, sizeof report) != sizeof report) _exit(1);
            }
        }
        close(fds[1]);
        int report[2] = {0, 0}, lastOnDisk = -1, count = 0, failing = 0;
        while (count < killAfter && read(fds[0], report, sizeof report) == sizeof report) {
            ++count;
            if (report[1]) lastOnDisk = report[0];
            failing += report[1] ? 0 : 1;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        EXPECT_GT(failing, 0);  // saves did fail for a while
        ASSERT_GE(lastOnDisk, 0);
        if (killAfter > 100) {
            EXPECT_GE(lastOnDisk, 100);  // and recovered
        }

        PersistentStore store;
        ASSERT_TRUE(store.open(file));
        for (int i = 0; i <= lastOnDisk; ++i) {
            ASSERT_EQ(store.getInt("v" + std::to_string(i), -1), i);
            ASSERT_EQ(store.getString("t" + std::to_string(i)), std::string(500, 'a' + i % 26));
        }
    }
}

}  // namespace
