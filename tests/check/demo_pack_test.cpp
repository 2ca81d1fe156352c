// The built demo pack as the engine sees it: every sheet loads into the frame cache without a
// problem, every frame of the art recipe comes out at the size the recipe gives, and the loose
// nine-patch pictures load as whole pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

}  // namespace
