// The built demo pack as the engine sees it: every sheet loads into the frame cache without a
// problem, every frame of the art recipe comes out at the size the recipe gives, and the loose
// nine-patch pictures load as whole pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/nine_patch.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/resource_files.h"
#include "tools/art/recipe.h"
#include "tools/check/screen_frames.h"

namespace {

art::RecipeResult demoRecipe() {
    std::ifstream in(std::string(HB_SOURCE_DIR) + "/content/demo/art/frames.tsv", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return art::parseRecipe(text.str());
}

TEST(DemoPack, EverySheetLoadsAndEveryFrameHasItsRecipeSize) {
    engine::ResourceFiles::instance().setRoot(HB_DEMO_PACK_DIR);
    engine::ResourceFiles::instance().setSearchPaths({"res", "fonts", "data", "sounds"});
    engine::FrameCache cache;
    std::vector<std::string> problems;
    cache.setProblemSink([&](const std::string& line) { problems.push_back(line); });
    for (const std::string& sheet : check::allSheetFiles()) {
        EXPECT_TRUE(cache.addSheet(sheet)) << sheet;
    }
    EXPECT_TRUE(problems.empty()) << problems.front();

    art::RecipeResult recipe = demoRecipe();
    ASSERT_TRUE(recipe.errors.empty()) << recipe.errors.front();
    for (const art::FrameRecipe& frame : recipe.frames) {
        std::shared_ptr<engine::SpriteFrame> found = cache.find(frame.name);
        ASSERT_TRUE(found) << frame.name;
        // A nine-patch picture carries its one-pixel guide border on each side.
        int border = frame.style == art::Style::NinePatch ? 2 : 0;
        EXPECT_FLOAT_EQ(found->originalSize().width, float(frame.width + border)) << frame.name;
        EXPECT_FLOAT_EQ(found->originalSize().height, float(frame.height + border)) << frame.name;
    }
}

TEST(DemoPack, NinePatchGuidesGiveTheBubbleItsCornerInsets) {
    engine::ResourceFiles::instance().setRoot(HB_DEMO_PACK_DIR);
    engine::ResourceFiles::instance().setSearchPaths({"res", "fonts", "data", "sounds"});
    // The recipe draws the bubbles 120x80 with a corner radius of 24: the guides keep the
    // corners and two pixels beside them fixed.
    for (const char* name : {"bg_message_chat_me.9.png", "bg_message_chat_friend.9.png"}) {
        std::optional<engine::Image> image = engine::Image::load(name);
        ASSERT_TRUE(image) << name;
        std::optional<engine::NinePatchPicture> patch = engine::parseNinePatch(*image);
        ASSERT_TRUE(patch) << name;
        EXPECT_EQ(patch->picture.width(), 120) << name;
        EXPECT_EQ(patch->picture.height(), 80) << name;
        EXPECT_EQ(patch->insets, (engine::Insets{26, 26, 26, 26})) << name;
    }
}

}  // namespace
