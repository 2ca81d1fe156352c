// Search paths, name resolution, whole-file reads and the refusal of names that leave the root.
#include "engine/resources/resource_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/engine/resources/temp_tree.h"

namespace {

using engine::ResourceFiles;
namespace fs = std::filesystem;

// Uses its own ResourceFiles object rather than the shared instance, so nothing has to be put back
// afterwards.
class ResourceFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.write("game/res/bg.png", "res-bg");
        tree.write("game/data/bg.png", "data-bg");
        // The length is given because a plain literal would end at the zero byte. It counts 4
        // bytes for "a,b\n", 1 for the zero and 4 for "tail", which makes 9.
        tree.write("game/data/0章.csv", std::string("a,b\n\0tail", 9));
        tree.write("game/top.txt", "at the root");
        // Lies beside the root "game", not in it, so a name that got out would find a real file
        // and the test would notice.
        tree.write("outside.txt", "secret");
        files.setRoot((tree.path() / "game").string());
        files.setSearchPaths({"res", "fonts", "data"});
    }

    hbtest::TempTree tree;
    ResourceFiles files;
};

TEST_F(ResourceFilesTest, FirstSearchPathHoldingTheNameWinsAndTheRootComesLast) {
    EXPECT_EQ(files.readBinary("bg.png"), "res-bg");
    files.setSearchPaths({"data", "res"});
    EXPECT_EQ(files.readBinary("bg.png"), "data-bg");
    EXPECT_EQ(files.readBinary("top.txt"), "at the root");
    EXPECT_EQ(files.readBinary("res/bg.png"), "res-bg");  // a path below the root works too
    // resolve() returns a path with links followed, so the expected one goes through canonical()
    // too; the temporary folder may itself be reached through a link.
    EXPECT_EQ(files.resolve("bg.png"), fs::canonical(tree.path() / "game/data/bg.png").string());
}

TEST_F(ResourceFilesTest, TextModeStopsAtTheFirstZeroByteAndBinaryModeDoesNot) {
    EXPECT_EQ(files.readText("0章.csv"), "a,b\n");
    EXPECT_EQ(files.readBinary("0章.csv")->size(), 9u);
    EXPECT_EQ(files.readText("data/0章.csv"), "a,b\n");  // UTF-8 names
    tree.write("game/data/empty.csv", "");
    EXPECT_EQ(files.readText("empty.csv"), "");  // empty but present is not "missing"
}

TEST_F(ResourceFilesTest, MissingFilesAndFoldersReadAsNotFound) {
    EXPECT_FALSE(files.exists("nothing.png"));
    EXPECT_FALSE(files.readText("nothing.png"));
    EXPECT_FALSE(files.readBinary("res"));  // a folder is not a file
    EXPECT_FALSE(files.readBinary(""));
    ResourceFiles unrooted;
    unrooted.setRoot((tree.path() / "no-such-root").string());
    EXPECT_FALSE(unrooted.exists("top.txt"));
}

TEST_F(ResourceFilesTest, NamesThatLeaveTheRootAreRefused) {
    fs::create_directory_symlink(tree.path(), tree.path() / "game/res/link_out");
    // "leak.csv" holds no ".." and looks harmless as text, so a refusal has to depend on where the
    // link leads.
    fs::create_symlink(tree.path() / "outside.txt", tree.path() / "game/data/leak.csv");
    fs::create_symlink(tree.path() / "game/top.txt", tree.path() / "game/res/alias.txt");
    const std::string absolute = (tree.path() / "outside.txt").string();
    // The last name is built with its length, 6 + 1 + 1 = 8, to keep the zero byte inside it. Cut
    // at that byte it would be "bg.png", which exists and would be found.
    for (const std::string& name :
         {absolute, std::string("../outside.txt"), std::string("../../outside.txt"),
          std::string("res/../../outside.txt"), std::string("link_out/outside.txt"),
          std::string("leak.csv"), std::string("data/../../outside.txt"),
          std::string("/etc/passwd"), std::string("bg.png\0x", 8)}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files.resolve(name));
        EXPECT_FALSE(files.readBinary(name));
    }
    // Links and ".." that stay inside the root are fine.
    EXPECT_EQ(files.readText("alias.txt"), "at the root");
    EXPECT_EQ(files.readText("res/../top.txt"), "at the root");
}

TEST_F(ResourceFilesTest, SearchPathsOutsideTheRootFindNothing) {
    // Both folders really hold outside.txt, yet it must not be found. The root itself is still
    // searched, which is why top.txt turns up.
    files.setSearchPaths({"..", tree.str()});
    EXPECT_FALSE(files.exists("outside.txt"));
    EXPECT_TRUE(files.exists("top.txt"));
}

TEST_F(ResourceFilesTest, ResolvesBesideAnotherFileUnderTheSameRules) {
    auto sheet = files.resolve("bg.png");
    ASSERT_TRUE(sheet);
    tree.write("game/res/sheet.png", "tex");
    EXPECT_EQ(files.resolveBeside(*sheet, "sheet.png"),
              fs::canonical(tree.path() / "game/res/sheet.png").string());
    // From game/res this climbs to the folder above the root, where outside.txt exists, so the
    // refusal is not just a missing file.
    EXPECT_FALSE(files.resolveBeside(*sheet, "../../outside.txt"));
    // Ordinary lookup would find this name in the root; resolveBeside must not fall back to it.
    EXPECT_FALSE(files.resolveBeside(*sheet, "top.txt"));  // not in that folder
}

TEST_F(ResourceFilesTest, UnreadableFileReadsAsNotFound) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    fs::path locked = tree.write("game/res/locked.txt", "x");
    // Cleaning up still works, since deleting a file needs write permission on its folder and not
    // on the file.
    fs::permissions(locked, fs::perms::none);
    EXPECT_FALSE(files.readBinary("locked.txt"));
}

}  // namespace
