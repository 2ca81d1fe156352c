// hollowbright-art: draws the pictures of a content pack from its art recipe.
//   hollowbright-art --recipe FRAMES.tsv --font FONT --out RES_DIR [--contact-sheet OUT.png]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <optional>
#include <string>

#include "tools/art/pack_builder.h"
#include "tools/art/recipe.h"
#include "tools/common/tool_options.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: hollowbright-art --recipe FRAMES.tsv --font FONT --out RES_DIR "
                 "[--contact-sheet OUT.png]\n");
    return 2;
}

}  // namespace

// Exit codes: 0 when all went well, 1 when the recipe has errors or buildPictures reports
// problems, 2 for bad usage, an unreadable recipe or a font renderer that does not start.
int main(int argc, char** argv) {
    const std::optional<tools::Options> parsed =
        tools::parseOptions(argc, argv, {"--recipe", "--font", "--out", "--contact-sheet"},
                            {"--recipe", "--font", "--out"});
    if (!parsed) return usage();
    const std::string recipePath = tools::optionOr(*parsed, "--recipe");
    art::BuildOptions options;
    options.fontPath = tools::optionOr(*parsed, "--font");
    options.resDirectory = tools::optionOr(*parsed, "--out");
    // The contact sheet is left out of the second option list, as the usage text marks it
    // optional; buildPictures draws none when this path is empty.
    options.contactSheet = tools::optionOr(*parsed, "--contact-sheet");

    const std::optional<std::string> text = tools::readWholeFile(recipePath);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read the recipe\n", recipePath.c_str());
        return 2;
    }
    art::RecipeResult recipe = art::parseRecipe(*text);
    // Each recipe error is printed before stopping, so one run shows them together, and no picture
    // is written from a recipe that has any.
    for (const std::string& error : recipe.errors) {
        std::fprintf(stderr, "%s: %s\n", recipePath.c_str(), error.c_str());
    }
    if (!recipe.errors.empty()) return 1;

    // buildPictures opens a font, so SDL_ttf must be running before that call and may only be shut
    // down after it, once the font is closed again.
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "cannot start the font renderer: %s\n", TTF_GetError());
        return 2;
    }
    IMG_Init(IMG_INIT_PNG);
    std::vector<std::string> problems = art::buildPictures(recipe.frames, options);
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    IMG_Quit();
    TTF_Quit();
    return problems.empty() ? 0 : 1;
}
