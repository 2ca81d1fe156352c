// The story when progress cannot be saved: with a store file that is locked against changes,
// on a read-only mount, on a full disk, or beside a directory where its journal belongs, every tap
// still moves the story on, the save notice tells the player once why progress is not saved and
// once that it is saved again, and after the fault is cleared the next start continues from the
// last step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "game/app/SaveNotice.h"
#include "tests/engine/services/store_fault_support.h"
#include "tests/game/story/story_fixture.h"

namespace {

namespace fs = std::filesystem;
using story_test::StoryTest;

class StorySaving : public StoryTest {
  protected:
    SaveNotice* addNotice() {
        SaveNotice* notice = SaveNotice::create();
        root()->addChild(notice, SaveNotice::kZOrder);
        return notice;
    }
    void writeTenTalkSteps() {
        std::vector<story_test::Row> rows;
        for (int i = 1; i <= 10; ++i)
            rows.push_back({.action = 8, .text = "台詞" + std::to_string(i), .name = "ミナ"});
        writeScript("1", rows);
    }
};

struct Case {
    const char* name;
    const char* reason;  // in the notice
    // Breaks the store at `file` (which holds the story at step 1); empty when it worked, else
    // why it cannot be done here. `clear` undoes it.
    std::function<std::string(const std::string& file, hbtest::TestMount& mount)> apply;
    std::function<void(const std::string& file, hbtest::TestMount& mount)> clear;
    enum class Folder { Plain, TinyDisk, Bind } folder = Folder::Plain;
    bool duringPlay() const { return folder == Folder::TinyDisk; }
};

TEST_F(StorySaving, TheStoryMovesOnThePlayerIsToldAndTheNextStartContinues) {
    writeTenTalkSteps();
    const Case cases[] = {
        {"locked file", "読み取り専用",
         [](const std::string& file, hbtest::TestMount&) -> std::string {
             if (geteuid() != 0) {
                 fs::permissions(file, fs::perms::owner_read);
                 return {};
             }
             return hbtest::setImmutable(file, true) ? "" : "no immutable attribute here";
         },
         [](const std::string& file, hbtest::TestMount&) {
             hbtest::setImmutable(file, false);
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"read-only bind mount", "読み取り専用",
         [](const std::string&, hbtest::TestMount& mount) -> std::string {
             return mount.setReadOnly(true) ? "" : mount.why();
         },
         [](const std::string&, hbtest::TestMount& mount) { mount.setReadOnly(false); },
         Case::Folder::Bind},
        {"directory in place of the journal", "開けません",
         [](const std::string& file, hbtest::TestMount&) -> std::string {
             fs::create_directory(file + "-wal");
             return {};
         },
         [](const std::string& file, hbtest::TestMount&) { fs::remove(file + "-wal"); }},
        {"full disk", "ディスクの空き",
         [](const std::string& file, hbtest::TestMount&) -> std::string {
             return hbtest::fillDisk(fs::path(file).parent_path() / "filler") ? "" : "not full";
         },
         [](const std::string& file, hbtest::TestMount&) {
             fs::remove(fs::path(file).parent_path() / "filler");
         },
         Case::Folder::TinyDisk},
    };
    engine::PersistentStore& store = engine::PersistentStore::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        hbtest::TestMount mount;
        std::string file = folder.file("store.sqlite3");
        if (c.folder == Case::Folder::TinyDisk) {
            file = folder.file("disk/store.sqlite3");
            if (!mount.tmpfs(folder.file("disk"), "8m")) {
                std::cout << "[ SKIPPED  ] " << c.name << ": " << mount.why() << "\n";
                continue;
            }
        } else if (c.folder == Case::Folder::Bind) {
            file = folder.file("view/store.sqlite3");
            fs::create_directories(folder.file("data"));
            if (!mount.bind(folder.file("data"), folder.file("view"))) {
                std::cout << "[ SKIPPED  ] " << c.name << ": " << mount.why() << "\n";
                continue;
            }
        }
        ASSERT_TRUE(store.open(file));
        SaveNotice* notice = addNotice();
        Layer_GamePlay* play = startStory("1", 1);
        tapThroughText();
        ASSERT_EQ(storedStep(), 2);
        if (!c.duringPlay()) store.close();  // the fault is there when the game starts
        hbtest::ImmutableGuard unlock(file);
        if (std::string why = c.apply(file, mount); !why.empty()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << why << "\n";
            play->removeFromParent();
            notice->removeFromParent();
            continue;
        }
        testing::internal::CaptureStderr();
        if (!c.duringPlay()) {
            EXPECT_FALSE(store.open(file));
            play->removeFromParent();
            play = Layer_GamePlay::create();
            root()->addChild(play, Layer_GamePlay::kZInRootScene);
            harness().advanceFrames(1);
        }
        for (int step = 3; step <= 6; ++step) {
            tapThroughText();
            EXPECT_EQ(storedStep(), step);  // the story moves on
        }
        testing::internal::GetCapturedStderr();
        EXPECT_NE(notice->shownMessage().find(c.reason), std::string::npos)
            << notice->shownMessage();
        EXPECT_NE(notice->shownMessage().find("保存できません"), std::string::npos);
        if (std::string(c.name) == "locked file")
            harness().screenshot(std::string(HB_BUILD_DIR) + "/save-notice.png");
        advance(SaveNotice::kShownSeconds + 1);
        EXPECT_EQ(notice->shownMessage(), "");  // shown once, then gone
        tapThroughText();
        EXPECT_EQ(notice->shownMessage(), "");  // not again on every tap
        EXPECT_EQ(storedStep(), 7);

        c.clear(file, mount);
        testing::internal::CaptureStderr();
        tapThroughText();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(storedStep(), 8);
        EXPECT_EQ(notice->shownMessage(), SaveNotice::messageFor(engine::SaveStatus{}));

        play->removeFromParent();
        notice->removeFromParent();
        store.close();
        ASSERT_TRUE(store.open(file));  // the next start
        EXPECT_EQ(storedStep(), 8);
        EXPECT_EQ(game().getCurrentGameScene(), "1");
        store.close();
    }
    ASSERT_TRUE(store.open(storePath()));
}

}  // namespace
