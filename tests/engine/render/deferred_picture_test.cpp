// Pictures decoded later and off the game's thread: whatever the state of its decoding when a
// picture is first drawn (not started, being decoded by a worker, finished), the first frame
// shows it whole; a canvas that keeps its upload lets the texture drop its pixels, and another
// canvas still gets them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/node.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/render/sprite.h"
#include "engine/resources/decode_pool.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/resource_files.h"
#include "render_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace engine;

// Each test gets a temporary resource root holding one picture and a one-frame sheet for it, plus
// an empty frame cache. The picture is also decoded directly into expected_, outside the cache and
// the pool, so the tests have something independent to compare with.
class DeferredPicture : public testing::Test {
  protected:
    void SetUp() override {
        const std::string png = TempFolder::read(engine::test::kFixtures + "/resources/packed_plain.png");
        auto decoded = Image::decode(png);
        // A fatal failure here also keeps the test body from running, so the dereference below and
        // the tests can rely on expected_ being filled.
        ASSERT_TRUE(decoded);
        expected_ = *decoded;
        folder_.write("whole.png", png);
        // The one frame covers the whole 26 by 13 picture, unrotated, so a drawn frame can be
        // compared with the picture itself.
        folder_.write("whole.plist",
                      "<plist version=\"1.0\"><dict><key>frames</key><dict><key>whole_frame.png"
                      "</key><dict><key>frame</key><string>{{0,0},{26,13}}</string><key>rotated"
                      "</key><false/></dict></dict><key>metadata</key><dict><key>format</key>"
                      "<integer>2</integer><key>textureFileName</key><string>whole.png</string>"
                      "</dict></dict></plist>");
        ResourceFiles::instance().setRoot(folder_.path());
        ResourceFiles::instance().setSearchPaths({});
        FrameCache::instance().clear();
    }
    // The pool, the cache and the resource root are shared by the whole test program. The hook and
    // the pause are undone here as well as in the tests, because a failed ASSERT leaves a test
    // before its own reset.
    void TearDown() override {
        DecodePool::instance().setStartHook(nullptr);
        DecodePool::instance().setPaused(false);
        FrameCache::instance().clear();
        ResourceFiles::instance().setRoot(".");
    }

    // One frame of the sprite on a canvas of the picture's size.
    static CapturedImage draw(const std::shared_ptr<SpriteFrame>& frame, OffscreenCanvas& canvas) {
        Retained<Sprite> sprite(Sprite::createWithFrame(frame));
        // Half of 26 by 13: the sprite is placed by its middle and so covers the canvas exactly.
        sprite->setPosition(13, 6.5f);
        canvas.beginFrame({0, 0, 0, 0});
        sprite->visit(canvas, DrawContext{});
        canvas.endFrame();
        return canvas.readPixels();
    }
    // The same frame drawn from pixels decoded here at once.
    CapturedImage reference() const {
        // The reference goes through the same sprite and canvas code as the tested frame, so the
        // two can differ only in the pixels the texture delivered, not in blending or rounding.
        auto canvas = OffscreenCanvas::create(26, 13);
        auto frame = SpriteFrame::wholeTexture("reference", Texture::create(expected_));
        return draw(frame, *canvas);
    }

    TempFolder folder_{"hb_deferred"};
    Image expected_;
};

TEST_F(DeferredPicture, FirstDrawIsCompleteWhateverTheDecodingHasReached) {
    enum class Reached { NotStarted, BeingDecoded, Finished };
    for (Reached reached : {Reached::NotStarted, Reached::BeingDecoded, Reached::Finished}) {
        SCOPED_TRACE(static_cast<int>(reached));
        FrameCache& cache = FrameCache::instance();
        cache.clear();
        DecodePool& pool = DecodePool::instance();
        // Set on the worker's thread and read on this one, hence atomic.
        std::atomic<bool> heldWorker{false};
        // With the pool paused, the prefetch below gets no further than asking, and the draw has
        // to obtain the pixels without a worker's help.
        if (reached == Reached::NotStarted) pool.setPaused(true);
        if (reached == Reached::BeingDecoded) {
            // The worker holds its job until the game's thread waits for it.
            pool.setStartHook([&heldWorker](const DecodePool::Job& job) {
                heldWorker = true;
                while (job.waiting() == 0) std::this_thread::yield();
            });
        }
        ASSERT_TRUE(cache.addSheet("whole.plist"));
        auto frame = cache.find("whole_frame.png");
        ASSERT_TRUE(frame);
        const std::shared_ptr<Texture>& texture = frame->texture();
        EXPECT_EQ(texture->width(), 26) << "the size is known before any decoding";
        EXPECT_FALSE(texture->isDecodedOrOnItsWay()) << "loading decodes nothing";
        // Decoding is asked for in all three rounds; they differ only in how far it gets before
        // the draw.
        cache.prefetchSheet("whole.plist");
        // Without this wait the draw could come before a worker had picked up the job, and the
        // round would test the same state as NotStarted.
        if (reached == Reached::BeingDecoded) {
            while (!heldWorker) std::this_thread::yield();
        }
        if (reached == Reached::Finished) {
            while (!texture->decodeFinished()) std::this_thread::yield();
        }

        auto canvas = OffscreenCanvas::create(26, 13);
        // A canvas that does not keep uploads leaves the pixels with the texture, so the image
        // compared below need not be decoded a second time.
        canvas->setKeepsUploadsForOwners(false);
        EXPECT_EQ(draw(frame, *canvas).rgba, reference().rgba);
        EXPECT_EQ(texture->image(), expected_);
        // The hook refers to heldWorker, which ends with this round, and the next round must start
        // with a running pool and no hook.
        pool.setStartHook(nullptr);
        pool.setPaused(false);
    }
}

// A tall picture drawn by a keeping canvas while a worker decodes it: the canvas takes its rows
// band by band as they are finished, and the frame shows it whole.
TEST_F(DeferredPicture, APictureStillBeingDecodedGoesInByBandsAndShowsWhole) {
    const int width = 300, height = 1000;
    CapturedImage tall{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    // Colour depends on the row and the channel: byte 1205 is channel 1 of pixel 301, which is in
    // row 1, so it gets 1 * 3 + 1 * 50 = 53. Values wrap at 256 and repeat only after 256 rows, so
    // a band put a few rows off shows.
    for (size_t i = 0; i < tall.rgba.size(); ++i)
        tall.rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i / 4 / width * 3 + i % 4 * 50));
    ASSERT_TRUE(writePng(tall, folder_.path() + "/tall.png"));
    DecodePool& pool = DecodePool::instance();
    // Set before the prefetch, so that no worker can finish the picture before the draw asks for
    // it.
    pool.setStartHook([](const DecodePool::Job& job) {
        while (job.waiting() == 0) std::this_thread::yield();  // until the game's thread waits
    });
    // No sheet was added: the picture is found under its own file name and is a frame by itself.
    auto frame = FrameCache::instance().find("tall.png");
    ASSERT_TRUE(frame);
    frame->texture()->prefetch();
    // Nothing is set on this canvas: keeping uploads is the default, which the last check of this
    // test relies on.
    auto canvas = OffscreenCanvas::create(width, height);
    Retained<Sprite> sprite(Sprite::createWithFrame(frame));
    sprite->setPosition(width / 2.0f, height / 2.0f);
    canvas->beginFrame({0, 0, 0, 255});
    sprite->visit(*canvas, DrawContext{});
    canvas->endFrame();
    pool.setStartHook(nullptr);
    EXPECT_EQ(canvas->readPixels().rgba, tall.rgba);
    EXPECT_FALSE(frame->texture()->hasPixelsAtHand()) << "kept once, by the canvas";
}

// The order of the canvases matters: the first must leave the pixels in place, the second takes
// them away, and only then does the third show that the texture can produce them again.
TEST_F(DeferredPicture, AKeepingCanvasTakesThePixelsAndAnotherCanvasStillGetsThem) {
    ASSERT_TRUE(FrameCache::instance().addSheet("whole.plist"));
    auto frame = FrameCache::instance().find("whole_frame.png");
    const std::shared_ptr<Texture>& texture = frame->texture();

    auto passing = OffscreenCanvas::create(26, 13);
    passing->setKeepsUploadsForOwners(false);
    EXPECT_EQ(draw(frame, *passing).rgba, reference().rgba);
    EXPECT_TRUE(texture->hasPixelsAtHand()) << "a canvas for one picture leaves them";

    auto keeping = OffscreenCanvas::create(26, 13);
    EXPECT_EQ(draw(frame, *keeping).rgba, reference().rgba);
    EXPECT_FALSE(texture->hasPixelsAtHand()) << "the pixels are kept once, by the canvas";
    // The texture has no pixels at this point, so this draw has to come from the canvas's upload;
    // the check after it shows that none were brought back for it.
    EXPECT_EQ(draw(frame, *keeping).rgba, reference().rgba) << "drawn again from its upload";
    EXPECT_FALSE(texture->hasPixelsAtHand());

    // Uploads belong to one canvas. This one has none, and the texture's pixels went to the other,
    // so they must be made again from the file.
    auto another = OffscreenCanvas::create(26, 13);
    another->setKeepsUploadsForOwners(false);
    EXPECT_EQ(draw(frame, *another).rgba, reference().rgba) << "decoded again for it";
}

TEST_F(DeferredPicture, AKeepingCanvasLetsGoOfALongUnusedUploadUnlessItsSheetIsResident) {
    for (const bool resident : {false, true}) {
        SCOPED_TRACE(resident ? "resident sheet" : "plain sheet");
        // Drops the first round's sheet, so that the resident round starts from a texture that has
        // not been decoded.
        FrameCache::instance().clear();
        ASSERT_TRUE(FrameCache::instance().addSheet("whole.plist"));
        if (resident) FrameCache::instance().keepSheetResident("whole.plist");
        auto frame = FrameCache::instance().find("whole_frame.png");
        const std::shared_ptr<Texture>& texture = frame->texture();
        auto keeping = OffscreenCanvas::create(26, 13);
        EXPECT_EQ(draw(frame, *keeping).rgba, reference().rgba);
        // Each empty frame is one more in which the upload goes undrawn. The frame and its texture
        // are still held here, so it is the lack of drawing that releases the upload, not the
        // texture's end.
        for (int i = 0; i < 1000; ++i) {  // well past the canvas's patience with unused uploads
            keeping->beginFrame({0, 0, 0, 0});
            keeping->endFrame();
        }
        EXPECT_EQ(texture->isDecodedOrOnItsWay(), resident)
            << "a plain sheet's picture goes back to undecoded; a resident one stays uploaded";
        // Both outcomes must be invisible to the player: the plain picture is decoded and uploaded
        // anew, the resident one is drawn from the upload it still has.
        EXPECT_EQ(draw(frame, *keeping).rgba, reference().rgba);
    }
}


// Tests fork the program to see what a killed game leaves behind. A fork while a worker decodes
// waits for that job, so the child finds the picture whole, and decodes and makes masks of its
// own with workers of its own. (Before, the child waited for ever for the parent's worker.)
TEST_F(DeferredPicture, AChildForkedWhileAWorkerDecodesGoesOnWithPicturesOfItsOwn) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer lets no forked child start threads";
#endif
    DecodePool& pool = DecodePool::instance();
    std::atomic<bool> heldWorker{false};
    pool.setStartHook([&heldWorker](const DecodePool::Job&) {
        heldWorker = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    ASSERT_TRUE(FrameCache::instance().addSheet("whole.plist"));
    auto frame = FrameCache::instance().find("whole_frame.png");
    ASSERT_TRUE(frame);
    frame->texture()->prefetch();
    while (!heldWorker) std::this_thread::yield();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);  // a child that hangs dies, and the parent sees it
        pool.setStartHook(nullptr);
        auto canvas = OffscreenCanvas::create(26, 13);
        const bool drawn = draw(frame, *canvas).rgba == reference().rgba;
        auto job = pool.submit(folder_.path() + "/whole.png");
        const std::optional<AlphaMask> mask = pool.mask(job, 0, {0, 0, 26, 13});
        _exit(drawn && mask && mask->width() == 26 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the child hung or crashed: signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's picture or mask was wrong";
    EXPECT_EQ(draw(frame, *OffscreenCanvas::create(26, 13)).rgba, reference().rgba);
}

}  // namespace

// --- uploads --------------------------------------------------------------------------------

// A picture whose pixels come and go, as decoded pictures do, counting how a canvas gets them.
class CountingOwner : public PixelOwner {
  public:
    explicit CountingOwner(Image image) : image_(std::move(image)) {}
    // Lends a pointer into image_: the owner keeps the pixels, and the pointer is good only while
    // the owner lives and its image is unchanged.
    const uint8_t* pixelsForUpload() override {
        ++copied;
        return image_.data();
    }
    // Gives the pixels away as a vector, complete at once, so the callback for finished rows is
    // not used.
    std::vector<uint8_t> handOverPixels(uint64_t, const RowsReady&) override {
        ++handedOver;
        Image copy = image_;  // the test keeps its own to compare with
        return copy.takePixels();
    }
    void keptByCanvas(uint64_t) override {}
    void droppedByCanvas(uint64_t) override {}
    // self must be the shared pointer to this same object; the source carries it so that the
    // canvas can come back to the owner for the pixels.
    PixelSource source(const std::shared_ptr<CountingOwner>& self) const {
        return PixelSource{7, 1, image_.width(), image_.height(), nullptr, self};
    }
    const Image& image() const { return image_; }
    int copied = 0, handedOver = 0;

  private:
    Image image_;
};

// Opaque, and every row and column different: a strip uploaded at the wrong place shows.
Image stripedPicture(int width, int height) {
    Image image(width, height);
    // Red is the low byte of the row, green that of the column, and blue tells apart rows 256
    // apart. Row 300, column 5 gives 0x2C0525FF, while row 44 has the same red but blue 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (uint32_t(y & 0xff) << 24) | (uint32_t(x & 0xff) << 16) |
                                     (uint32_t((y >> 8) * 37 & 0xff) << 8) | 0xff);
    return image;
}

CapturedImage drawWhole(OffscreenCanvas& canvas, const PixelSource& source) {
    const float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
    // The lists pair up corner by corner, (0, 0) with (0, h), because y runs upwards on the canvas
    // and downwards in the picture. Picture coordinates are in pixels, and white leaves the
    // colours untinted.
    Quad quad{{{0, 0}, {w, 0}, {w, h}, {0, h}}, {{0, h}, {w, h}, {w, 0}, {0, 0}}, {255, 255, 255, 255}};
    canvas.beginFrame({0, 0, 0, 255});
    canvas.drawQuads(&source, &quad, 1);
    canvas.endFrame();
    return canvas.readPixels();
}

TEST(PictureUpload, AKeepingCanvasTakesThePixelsOverAndEveryStripLandsInPlace) {
    // Sizes below, at and well above one upload strip, with a partial last strip.
    struct Case {
        int width, height;
        bool keeps;
    };
    for (Case c : {Case{5, 3, true}, Case{64, 1024, true}, Case{300, 700, true},
                   Case{300, 700, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.keeps ? " keeping" : " passing"));
        // A new owner for each case starts both counters at zero.
        auto owner = std::make_shared<CountingOwner>(stripedPicture(c.width, c.height));
        auto canvas = OffscreenCanvas::create(c.width, c.height);
        canvas->setKeepsUploadsForOwners(c.keeps);
        const CapturedImage shown = drawWhole(*canvas, owner->source(owner));
        Image expected = owner->image();
        EXPECT_EQ(shown.rgba, expected.takePixels());
        // Exactly one call is expected even for a picture of several strips: the pixels are
        // obtained once and then uploaded piece by piece.
        EXPECT_EQ(owner->handedOver, c.keeps ? 1 : 0) << "a keeping canvas takes them over";
        EXPECT_EQ(owner->copied, c.keeps ? 0 : 1) << "else it copies them";
    }
}

// --- sheets of large frames -------------------------------------------------------------------

// A sheet of three frames of about a megabyte of pixels each, the last one stored rotated, and
// two small frames in one band of rows below them; a third of the sheet is empty.
class LargeFrameSheet : public testing::Test {
  protected:
    static constexpr PixelRect kA{2, 2, 512, 512}, kB{516, 2, 512, 512}, kC{1030, 2, 512, 520};
    static constexpr PixelRect kD{2, 530, 40, 30}, kE{60, 540, 50, 40};

    void SetUp() override {
        CapturedImage picture{1560, 800, std::vector<uint8_t>(1560 * 800 * 4)};
        // Colour bytes climb by 31/7, about 4.4, and wrap at 256, so a part cut a few pixels off
        // does not match.
        for (size_t i = 0; i < picture.rgba.size(); ++i)
            picture.rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 31) / 7);
        ASSERT_TRUE(writePng(picture, folder_.path() + "/large.png"));
        whole_ = *Image::decode(TempFolder::read(folder_.path() + "/large.png"));
        folder_.write("large.plist", sheet());
        // The root has to be set before the sheet is added, since both the sheet and its picture
        // are looked up there.
        ResourceFiles::instance().setRoot(folder_.path());
        ResourceFiles::instance().setSearchPaths({});
        FrameCache::instance().clear();
        ASSERT_TRUE(FrameCache::instance().addSheet("large.plist"));
    }
    void TearDown() override {
        DecodePool::instance().setStartHook(nullptr);
        FrameCache::instance().clear();
        ResourceFiles::instance().setRoot(".");
    }
    // The offset is zero and the source size equals the frame's, so nothing is trimmed and an
    // upright frame is exactly its rectangle. Width and height are written upright for a rotated
    // frame too.
    static std::string frameEntry(const char* name, PixelRect r, bool rotated) {
        const std::string w = std::to_string(r.width), h = std::to_string(r.height);
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>{{" +
               std::to_string(r.x) + "," + std::to_string(r.y) + "},{" + w + "," + h +
               "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key>" +
               (rotated ? "<true/>" : "<false/>") + "<key>sourceColorRect</key><string>{{0,0},{" +
               w + "," + h + "}}</string><key>sourceSize</key><string>{" + w + "," + h +
               "}</string></dict>";
    }
    static std::string sheet() {
        return "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
               frameEntry("a.png", kA, false) + frameEntry("b.png", kB, false) +
               frameEntry("c.png", kC, true) + frameEntry("d.png", kD, false) +
               frameEntry("e.png", kE, false) +
               "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
               "<key>textureFileName</key><string>large.png</string></dict></dict></plist>";
    }
    static std::shared_ptr<Texture> textureOf(const std::string& frame) {
        return FrameCache::instance().find(frame)->texture();
    }

    TempFolder folder_{"hb_large_frames"};
    Image whole_;
};

TEST_F(LargeFrameSheet, EachPartIsAPictureOfItsOwnDecodedOnlyWhenWanted) {
    const PixelRect cRegion = FrameCache::instance().find("c.png")->textureRegion();
    const PixelRect cStored{kC.x, kC.y, cRegion.width, cRegion.height};  // rotated in the file
    EXPECT_EQ(cRegion.width * cRegion.height, kC.width * kC.height);
    EXPECT_EQ(textureOf("a.png")->width(), 512);
    EXPECT_EQ(textureOf("c.png")->width(), cStored.width);
    EXPECT_EQ(textureOf("c.png")->height(), cStored.height);
    EXPECT_NE(textureOf("a.png"), textureOf("b.png"));

    // Two frames asked for together are decoded in one pass over the file; the third is not.
    std::atomic<int> jobs{0};
    DecodePool::instance().setStartHook([&jobs](const DecodePool::Job& job) {
        EXPECT_EQ(job.parts().size(), 2u);
        ++jobs;
    });
    FrameCache::instance().prefetchFrames({"a.png", "c.png"});
    EXPECT_TRUE(textureOf("a.png")->isDecodedOrOnItsWay());
    EXPECT_FALSE(textureOf("b.png")->isDecodedOrOnItsWay());
    EXPECT_EQ(textureOf("a.png")->image(), whole_.crop(kA));
    EXPECT_EQ(textureOf("c.png")->image(), whole_.crop(cStored));
    EXPECT_LE(jobs.load(), 1) << "one job for both (none when the game's thread took it)";

    // Small frames are parts of their own too, even side by side in one band of rows.
    EXPECT_NE(textureOf("d.png"), textureOf("e.png"));
    EXPECT_EQ(textureOf("e.png")->width(), kE.width);
    EXPECT_EQ(FrameCache::instance().find("e.png")->extractUpright(), whole_.crop(kE));
    EXPECT_FALSE(textureOf("b.png")->isDecodedOrOnItsWay());
    EXPECT_FALSE(textureOf("d.png")->isDecodedOrOnItsWay());

    // Only what is drawn is uploaded, and a removed sheet is kept for what was decoded.
    auto canvas = OffscreenCanvas::create(600, 600);
    Retained<Sprite> sprite(Sprite::createWithFrame(FrameCache::instance().find("a.png")));
    sprite->setPosition(300, 300);
    canvas->beginFrame({0, 0, 0, 255});
    sprite->visit(*canvas, DrawContext{});
    canvas->endFrame();
    EXPECT_EQ(canvas->uploadedBytes(), 512u * 512u * 4u);
    EXPECT_FALSE(textureOf("b.png")->isDecodedOrOnItsWay());
    FrameCache::instance().removeSheet("large.plist");
    EXPECT_EQ(FrameCache::instance().keptSheetBytes(),
              (512u * 512u + size_t(cStored.width) * cStored.height +
               size_t(kE.width) * kE.height) * 4u);
}

// Pictures no screen will show soon are let go, decoded and uploaded alike, and look the same
// when they are drawn again; what the next screens want stays ready.
TEST_F(LargeFrameSheet, PicturesNotWantedSoonAreLetGoAndComeBackTheSame) {
    auto canvas = OffscreenCanvas::create(600, 600);
    const auto drawFrames = [&](const std::vector<std::string>& names, int frames) {
        std::vector<Retained<Sprite>> sprites;
        for (const std::string& name : names) {
            sprites.emplace_back(Sprite::createWithFrame(FrameCache::instance().find(name)));
            sprites.back()->setPosition(300, 300);
        }
        for (int f = 0; f < frames; ++f) {
            canvas->beginFrame({0, 0, 0, 255});
            for (auto& sprite : sprites) sprite->visit(*canvas, DrawContext{});
            canvas->endFrame();
        }
        return canvas->readPixels();
    };
    const CapturedImage firstA = drawFrames({"a.png"}, 1);
    const CapturedImage firstB = drawFrames({"b.png"}, 1);

    // The next screens want B and D: D is decoded ahead, B stays uploaded however long it goes
    // undrawn, while A, drawn no more, goes after a while.
    FrameCache::instance().wantOnlyFrames({"b.png", "d.png"});
    EXPECT_TRUE(textureOf("d.png")->isDecodedOrOnItsWay());
    drawFrames({}, 1000);
    EXPECT_FALSE(textureOf("a.png")->isDecodedOrOnItsWay()) << "neither decoded nor uploaded";
    EXPECT_TRUE(textureOf("b.png")->isDecodedOrOnItsWay());
    EXPECT_TRUE(textureOf("d.png")->isDecodedOrOnItsWay());
    EXPECT_EQ(canvas->uploadedBytes(), 512u * 512u * 4u) << "B alone";

    // Another round wants neither: D's decoded pixels go though it was never drawn, and B's
    // upload once it has been unused a while.
    FrameCache::instance().wantOnlyFrames({"e.png"});
    EXPECT_FALSE(textureOf("d.png")->isDecodedOrOnItsWay());
    drawFrames({}, 1000);
    EXPECT_FALSE(textureOf("b.png")->isDecodedOrOnItsWay());
    EXPECT_EQ(canvas->uploadedBytes(), 0u);

    EXPECT_EQ(drawFrames({"a.png"}, 1).rgba, firstA.rgba) << "decoded again, the same";
    EXPECT_EQ(drawFrames({"b.png"}, 1).rgba, firstB.rgba);

    // A removed sheet's uploads go with the first frame that does not draw them, and the sheet
    // added again draws the same.
    FrameCache::instance().removeSheet("large.plist");
    drawFrames({}, 1);
    EXPECT_EQ(canvas->uploadedBytes(), 0u);
    ASSERT_TRUE(FrameCache::instance().addSheet("large.plist"));
    EXPECT_EQ(drawFrames({"a.png"}, 1).rgba, firstA.rgba);
}
