// hollowbright-art: draws the pictures of a content pack from its art recipe.
//   hollowbright-art --recipe FRAMES.tsv --font FONT --out RES_DIR [--contact-sheet OUT.png]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/art/pack_builder.h"
#include "tools/art/recipe.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: hollowbright-art --recipe FRAMES.tsv --font FONT --out RES_DIR "
                 "[--contact-sheet OUT.png]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string recipePath;
    art::BuildOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        std::string value = argv[++i];
        if (arg == "--recipe")
            recipePath = value;
        else if (arg == "--font")
            options.fontPath = value;
        else if (arg == "--out")
            options.resDirectory = value;
        else if (arg == "--contact-sheet")
            options.contactSheet = value;
        else
            return usage();
    }
    if (recipePath.empty() || options.fontPath.empty() || options.resDirectory.empty())
        return usage();

    std::ifstream in(recipePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the recipe\n", recipePath.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    art::RecipeResult recipe = art::parseRecipe(text.str());
    for (const std::string& error : recipe.errors) {
        std::fprintf(stderr, "%s: %s\n", recipePath.c_str(), error.c_str());
    }
    if (!recipe.errors.empty()) return 1;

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
