// The frame cache: loading sheets through the search paths, once; removal; frames outliving
// their sheet; plain picture files as frames; and damaged sheets that load what is valid.
#include "engine/resources/frame_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/resources/resource_files.h"
#include "tests/engine/resources/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using engine::FrameCache;
using engine::ResourceFiles;

const fs::path kFixtures = fs::path(HB_TEST_FIXTURES) / "resources";

// A format-2 sheet of whole frames on the 26x13 texture of packed_plain.
std::string sheet(const std::string& frames, const std::string& metadata) {
    // Both arguments are pasted in as raw XML with no escaping, so names must hold no markup
    // characters. Empty metadata is allowed and gives a sheet that names no texture.
    return "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>" + metadata +
           "</dict></dict></plist>";
}

// `rect` is the text form {{x,y},{width,height}} and goes in unchecked, which lets a test pass a
// broken number such as {x,1}. The frame is marked as not rotated, so a turned frame has to be
// written out by hand.
std::string frame(const std::string& name, const std::string& rect) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>rotated</key><false/></dict>";
}

std::string textureNamed(const std::string& name) {
    return "<key>textureFileName</key><string>" + name + "</string>";
}

// Gives each test its own scratch folder and cache, and gathers the cache's problem lines in
// `problems` so that a test can count them. `tree` is declared first and so destroyed last: the
// files are still there for as long as the cache lives.
class FrameCacheTest : public ::testing::Test {
  protected:
    // The resource root is the `game` folder inside the scratch tree, not the tree itself, so a
    // test can put a real file outside the root. "res" is listed before "data".
    void SetUp() override {
        texture = hbtest::readFile(kFixtures / "packed_plain.png");
        ResourceFiles::instance().setRoot((tree.path() / "game").string());
        ResourceFiles::instance().setSearchPaths({"res", "data"});
        cache.setProblemSink([this](const std::string& line) { problems.push_back(line); });
    }
    // ResourceFiles is shared by the whole process, and the scratch folder is deleted once the
    // fixture goes. Without this reset, later tests would look for their files in a folder that no
    // longer exists.
    void TearDown() override {
        ResourceFiles::instance().setRoot(".");
        ResourceFiles::instance().setSearchPaths({});
    }

    hbtest::TempTree tree;
    FrameCache cache;
    std::vector<std::string> problems;
    std::string texture;
};

TEST_F(FrameCacheTest, LoadsOnceAndRemovesHarmlessly) {
    tree.write("game/res/a.plist",
               sheet(frame("one.png", "{{0,0},{12,8}}") + frame("two.png", "{{13,0},{10,10}}"),
                     textureNamed("a.png")));
    tree.write("game/res/a.png", texture);
    cache.removeSheet("a.plist");  // not loaded: nothing happens
    EXPECT_FALSE(cache.isSheetLoaded("a.plist"));
    ASSERT_TRUE(cache.addSheet("a.plist"));
    // Adding a loaded sheet again succeeds without loading it twice: the count below stays at 2
    // and the sheet is listed once.
    ASSERT_TRUE(cache.addSheet("a.plist"));
    EXPECT_TRUE(cache.isSheetLoaded("a.plist"));
    EXPECT_EQ(cache.frameCount(), 2u);
    EXPECT_EQ(cache.loadedSheets(), std::vector<std::string>{"a.plist"});
    EXPECT_TRUE(problems.empty());

    auto held = cache.find("one.png");
    ASSERT_TRUE(held);
    cache.removeSheet("a.plist");
    cache.removeSheet("a.plist");
    EXPECT_FALSE(cache.isSheetLoaded("a.plist"));
    EXPECT_EQ(cache.find("two.png"), nullptr);
    EXPECT_EQ(cache.frameCount(), 0u);
    // The frame a sprite holds stays usable, texture and all.
    cache.clear();
    // one.png covers 12x8 of a 26x13 texture. A width of 12, not 26, shows that the held frame now
    // has a texture cut to its own rect.
    ASSERT_TRUE(held->texture());
    EXPECT_EQ(held->texture()->width(), 12) << "its own part of the sheet";
    EXPECT_EQ(held->extractUpright().width(), 12);
}

// The sheet names no texture, so b.png is looked for under the sheet's own name. At first it
// exists only in res, and the second half adds another in the sheet's folder. Comparing the
// texture's name tells the two files apart, as their bytes are the same.
TEST_F(FrameCacheTest, FindsTheTextureBesideTheSheetBeforeTheSearchPaths) {
    tree.write("game/data/sheets/b.plist", sheet(frame("x.png", "{{0,0},{2,2}}"), ""));
    tree.write("game/res/b.png", texture);  // through the search paths
    ASSERT_TRUE(cache.addSheet("sheets/b.plist"));
    // The expected path is made canonical because the system's temporary folder may itself be
    // reached through a symbolic link, and a plain string comparison would then fail.
    EXPECT_EQ(cache.find("x.png")->texture()->name(),
              fs::canonical(tree.path() / "game/res/b.png").string());

    tree.write("game/data/sheets/b.png", texture);  // beside the sheet wins
    // The sheet must be removed first, since adding a loaded sheet changes nothing. Its texture
    // was never decoded, so it is not kept on removal and the next add searches for the file
    // again.
    cache.removeSheet("sheets/b.plist");
    ASSERT_TRUE(cache.addSheet("sheets/b.plist"));
    EXPECT_EQ(cache.find("x.png")->texture()->name(),
              fs::canonical(tree.path() / "game/data/sheets/b.png").string());
}

// The two textures are compared as pointers, so two separate loads of p.png would fail here even
// though their pixels are equal.
TEST_F(FrameCacheTest, SheetsOnOneTextureShareIt) {
    tree.write("game/res/p.png", texture);
    tree.write("game/res/p1.plist", sheet(frame("p1.png", "{{0,0},{2,2}}"), textureNamed("p.png")));
    tree.write("game/res/p2.plist", sheet(frame("p2.png", "{{2,0},{2,2}}"), textureNamed("p.png")));
    ASSERT_TRUE(cache.addSheet("p1.plist"));
    ASSERT_TRUE(cache.addSheet("p2.plist"));
    EXPECT_EQ(cache.find("p1.png")->texture(), cache.find("p2.png")->texture());
}

// Both sheets define shared.png, the first as 2x2 and the second as 3x3, so the width tells whose
// frame is in the cache. Removing a sheet must drop only the names that still belong to it;
// dropping by name alone would take the second sheet's frame too.
TEST_F(FrameCacheTest, AFrameNameTakenByALaterSheetSurvivesRemovingTheFirst) {
    tree.write("game/res/t.png", texture);
    tree.write("game/res/first.plist",
               sheet(frame("shared.png", "{{0,0},{2,2}}"), textureNamed("t.png")));
    tree.write("game/res/second.plist",
               sheet(frame("shared.png", "{{4,4},{3,3}}"), textureNamed("t.png")));
    ASSERT_TRUE(cache.addSheet("first.plist"));
    ASSERT_TRUE(cache.addSheet("second.plist"));
    cache.removeSheet("first.plist");
    ASSERT_TRUE(cache.find("shared.png"));
    EXPECT_EQ(cache.find("shared.png")->rect().width, 3);
}

TEST_F(FrameCacheTest, PlainPictureFilesResolveAsWholeFrames) {
    tree.write("game/res/bg_message_chat_me.9.png", texture);
    auto whole = cache.find("bg_message_chat_me.9.png");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->rect(), (engine::PixelRect{0, 0, 26, 13}));
    EXPECT_EQ(whole->originalSize(), engine::Size(26, 13));
    EXPECT_EQ(cache.find("bg_message_chat_me.9.png"), whole);  // cached
    EXPECT_EQ(cache.find("missing.png"), nullptr);
    // Two ways for an existing file to be no frame: one is not a picture at all, the other has a
    // picture's extension but cannot be decoded. Both give null, just as a missing file does.
    tree.write("game/res/notes.txt", "text");
    EXPECT_EQ(cache.find("notes.txt"), nullptr);
    tree.write("game/res/broken.png", "not a picture");
    EXPECT_EQ(cache.find("broken.png"), nullptr);
    EXPECT_TRUE(problems.empty());  // a missing frame is not an error to report
}

// The texture is 26x13. inside.png ends exactly on both edges (20+6=26, 5+8=13) and is accepted;
// wide.png ends at 27 and low.png at 14, one pixel too far each. The sheet still loads, with one
// problem line for each frame left out.
TEST_F(FrameCacheTest, FramesOutsideTheTextureAreSkippedWithOneLineEach) {
    tree.write("game/res/t.png", texture);
    tree.write("game/res/out.plist",
               sheet(frame("inside.png", "{{20,5},{6,8}}") + frame("wide.png", "{{20,5},{7,8}}") +
                         frame("low.png", "{{0,10},{2,4}}") +
                         "<key>turned.png</key><dict><key>frame</key><string>{{0,0},{20,5}}"
                         "</string><key>rotated</key><true/></dict>",
                     textureNamed("t.png")));
    ASSERT_TRUE(cache.addSheet("out.plist"));
    EXPECT_TRUE(cache.find("inside.png"));
    EXPECT_FALSE(cache.find("wide.png"));
    EXPECT_FALSE(cache.find("low.png"));
    EXPECT_FALSE(cache.find("turned.png"));  // 5x20 once turned does not fit a 13-high texture
    ASSERT_EQ(problems.size(), 3u);
    // wide.png is the first bad frame in the file but the last by name, so this also fixes the
    // order of the lines: they follow the sheet, not the alphabet.
    EXPECT_NE(problems[0].find("'wide.png'"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("outside"), std::string::npos) << problems[0];
}

// Each case breaks one thing and expects exactly one problem line. Damage to the whole sheet or
// its texture makes the load fail; a bad frame costs only that frame. In the last case no frame is
// left, yet the sheet still counts as loaded, with 0 frames.
TEST_F(FrameCacheTest, DamagedSheetsReportAndLoadWhatIsValid) {
    struct Case {
        const char* label;
        std::string plist;
        bool writeTexture;
        bool loads;
        size_t frames;
        const char* problem;
    };
    const Case cases[] = {
        {"malformed XML", "<plist><dict><key>frames", true, false, 0, "unreadable property list"},
        {"missing texture", sheet(frame("a.png", "{{0,0},{1,1}}"), textureNamed("gone.png")), false,
         false, 0, "texture 'gone.png' not found"},
        {"texture outside the root",
         sheet(frame("a.png", "{{0,0},{1,1}}"), textureNamed("../../outside.png")), false, false, 0,
         "not found"},
        {"a bad frame among good ones",
         sheet(frame("a.png", "{{0,0},{1,1}}") + frame("b.png", "{{0,0},{x,1}}"),
               textureNamed("d.png")),
         true, true, 1, "frame 'b.png'"},
        {"control characters in a name stay on one line",
         sheet(frame("a\nb.png", "{{0,0},{1,x}}"), textureNamed("d.png")), true, true, 0,
         "frame 'a b.png'"},
    };
    // From game/res, ../../outside.png leads exactly to this file. Because it exists, "not found"
    // in that case shows that a path leaving the root is refused, not that the file is absent.
    tree.write("outside.png", texture);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases all reuse the name d.plist. A cache shared between them would take the second
        // good sheet for one already loaded and never read it.
        FrameCache fresh;
        problems.clear();
        fresh.setProblemSink([this](const std::string& line) { problems.push_back(line); });
        tree.write("game/res/d.plist", c.plist);
        // Takes away the texture an earlier case left behind, so that a case without one really
        // has none. Removing a file that does not exist is no error.
        fs::remove(tree.path() / "game/res/d.png");
        if (c.writeTexture) tree.write("game/res/d.png", texture);
        EXPECT_EQ(fresh.addSheet("d.plist"), c.loads);
        EXPECT_EQ(fresh.isSheetLoaded("d.plist"), c.loads);
        EXPECT_EQ(fresh.frameCount(), c.frames);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        // The newline in the frame's name must come out as a space, or one problem would spread
        // over two lines of a log.
        EXPECT_EQ(problems[0].find('\n'), std::string::npos);
    }
}

TEST_F(FrameCacheTest, MissingSheetIsReportedAndNotRecorded) {
    EXPECT_FALSE(cache.addSheet("novel_story_0001.plist"));
    EXPECT_FALSE(cache.isSheetLoaded("novel_story_0001.plist"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("'novel_story_0001.plist' not found"), std::string::npos);
}

// With no textureFileName in the metadata, the sheet's own extension is swapped:
// novel_top_0001.plist leads to novel_top_0001.png. The similar key realTextureFileName does not
// supply a name.
TEST_F(FrameCacheTest, SheetWithoutTextureNameUsesItsOwnNameWithPng) {
    tree.write(
        "game/res/novel_top_0001.plist",
        sheet(frame("a.png", "{{0,0},{1,1}}"), "<key>realTextureFileName</key><string></string>"));
    tree.write("game/res/novel_top_0001.png", texture);
    EXPECT_TRUE(cache.addSheet("novel_top_0001.plist"));
    EXPECT_TRUE(cache.find("a.png"));
}

TEST_F(FrameCacheTest, SheetDataWithATextureGivenByTheCaller) {
    auto image = engine::Image::decode(texture);
    ASSERT_TRUE(image);
    auto given = engine::Texture::create(*image, "given");
    // mem.plist is not a file on disk: the name only labels the data. The frame must use the very
    // texture object passed in, not a copy or one found through the search paths.
    EXPECT_TRUE(cache.addSheetData("mem.plist", sheet(frame("m.png", "{{0,0},{3,3}}"), ""), given));
    EXPECT_EQ(cache.find("m.png")->texture(), given);
    // A null texture makes the load fail with one problem line and no frames; the successful load
    // above added no line.
    EXPECT_FALSE(
        cache.addSheetData("none.plist", sheet(frame("n.png", "{{0,0},{3,3}}"), ""), nullptr));
    EXPECT_FALSE(cache.find("n.png"));
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(FrameCacheTest, AnOversizedTextureIsOneLineNamingTheFile) {
    // The length is passed explicitly because the data holds zero bytes, and a string built from
    // the pointer alone would end at the first one.
    std::string header(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xff\xff\0\0\xff\xff\x08\x06\0\0\0"
        "\0\0\0\0",
        33);  // 65535x65535, no pixel data
    tree.write("game/res/huge.png", header);
    tree.write("game/res/huge.plist",
               sheet(frame("h.png", "{{0,0},{2,2}}"), textureNamed("huge.png")));
    // The size has to be checked from the header, before decoding: at four bytes a pixel,
    // 65535x65535 would need about 17 GB.
    EXPECT_FALSE(cache.addSheet("huge.plist"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0],
              "resources: sheet 'huge.plist': texture 'huge.png' is 65535x65535 pixels, more "
              "than 16384 on a "
              "side; not decoded; its frames are skipped");
}

TEST(FrameCacheInstance, IsOneObject) {
    EXPECT_EQ(&FrameCache::instance(), &FrameCache::instance());
}

}  // namespace

namespace {

// This cache has no problem sink set, so the default one is used. The expected text ends in a
// newline, while the lines handed to a sink have none: the default sink adds it.
TEST(FrameCacheProblems, GoToStandardErrorOneLineEachByDefault) {
    engine::FrameCache cache;
    ::testing::internal::CaptureStderr();
    cache.addSheet("no_such_sheet_here.plist");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "resources: sheet 'no_such_sheet_here.plist' not found\n");
}

}  // namespace

namespace {

// Removed sheets whose pixels were decoded are kept within the budget, the oldest going first;
// adding a kept sheet again decodes nothing; a sheet never decoded, or whose file changed since,
// is read anew.
TEST_F(FrameCacheTest, RemovedSheetsAreKeptWithinTheBudgetOldestFirstOut) {
    for (const char* name : {"a", "b", "c", "d"}) {
        const std::string n = name;
        tree.write("game/res/" + n + ".plist",
                   sheet(frame(n + "_frame.png", "{{0,0},{12,8}}"), textureNamed(n + ".png")));
        tree.write("game/res/" + n + ".png", texture);
    }
    // The texture is 26x13 at four bytes a pixel, or 1352 bytes, so the budget of two sheets is
    // 2704.
    const size_t oneSheet = 26 * 13 * 4;
    cache.setKeptSheetBudget(2 * oneSheet);
    std::map<std::string, std::shared_ptr<engine::Texture>> textures;
    for (const char* name : {"a", "b", "c", "d"}) {
        ASSERT_TRUE(cache.addSheet(std::string(name) + ".plist"));
        textures[name] = cache.find(std::string(name) + "_frame.png")->texture();
    }
    // Asking for the image forces the decoding, which adding a sheet and finding its frames do
    // not. d is left out on purpose, so it has no pixels to keep.
    for (const char* name : {"a", "b", "c"}) textures[name]->image();  // drawn: decoded
    // The order of removal sets the age. a and b fill the 2704 bytes; c would make 4056, so a is
    // dropped. d adds nothing and pushes nobody out.
    for (const char* name : {"a", "b", "c", "d"}) cache.removeSheet(std::string(name) + ".plist");

    EXPECT_FALSE(cache.isSheetKept("a.plist")) << "the oldest goes when a third is kept";
    EXPECT_TRUE(cache.isSheetKept("b.plist"));
    EXPECT_TRUE(cache.isSheetKept("c.plist"));
    EXPECT_FALSE(cache.isSheetKept("d.plist")) << "never decoded: nothing to keep";
    EXPECT_EQ(cache.keptSheetBytes(), 2 * oneSheet);

    // Adding b again takes it out of the kept sheets and back into use, so its 1352 bytes no
    // longer count and only c's remain.
    ASSERT_TRUE(cache.addSheet("b.plist"));
    EXPECT_EQ(cache.find("b_frame.png")->texture(), textures["b"]) << "the kept pixels";
    EXPECT_TRUE(textures["b"]->hasPixelsAtHand());
    EXPECT_FALSE(cache.isSheetKept("b.plist"));
    EXPECT_EQ(cache.keptSheetBytes(), oneSheet);

    // c is still kept at this point. The new sheet has a shorter frame name, so the file differs
    // in length as well as content, and the kept copy must not be used in its place.
    tree.write("game/res/c.plist",
               sheet(frame("c_new.png", "{{0,0},{12,8}}"), textureNamed("c.png")));
    ASSERT_TRUE(cache.addSheet("c.plist"));
    EXPECT_TRUE(cache.find("c_new.png")) << "an edited sheet is read again";

    // With a budget of 0 even a decoded sheet such as b is let go on removal.
    cache.setKeptSheetBudget(0);
    cache.removeSheet("b.plist");
    EXPECT_FALSE(cache.isSheetKept("b.plist"));
    EXPECT_EQ(cache.keptSheetBytes(), 0u);
}

}  // namespace
