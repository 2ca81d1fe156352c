// hollowbright-art: draws the pictures of a content pack from its art recipe, or packs the PNG
// pictures an author drew into a sheet of the pack.
//   hollowbright-art --recipe FRAMES.tsv --font FONT --out RES_DIR [--contact-sheet OUT.png]
//   hollowbright-art --pictures DIR --sheet STEM --out RES_DIR [--font FONT --contact-sheet
//   OUT.png]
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

// Runs one of two jobs from the command line and turns the outcome into an exit code. main settles
// help requests and picks the job. The job checks its own options, starts SDL's font and image
// libraries, and hands a BuildOptions to the art code. The problem lines that come back go through
// finish, which prints them, shuts the libraries down and returns 0 or 1. Refusals before that
// point return directly.
constexpr const char* kUsage =
    "usage: hollowbright-art --recipe FRAMES.tsv --font FONT --out RES_DIR "
    "[--contact-sheet OUT.png]\n"
    "       hollowbright-art --pictures DIR --sheet STEM --out RES_DIR "
    "[--font FONT --contact-sheet OUT.png]\n"
    "\n"
    "The first form draws every frame of an art recipe (one frame a line, tab-separated: sheet,\n"
    "frame name, size, style, colours, caption; see content/demo/art/frames.tsv) and writes each\n"
    "sheet as STEM.png and STEM.plist under RES_DIR, with the loose pictures and the touch\n"
    "particle beside them.\n"
    "The second packs the PNG pictures you drew: every .png file of DIR becomes the frame of its\n"
    "file name (img_sil_yuri.png) in the sheet STEM (novel_story_0021), transparent margins\n"
    "trimmed, written as RES_DIR/STEM.png and RES_DIR/STEM.plist.\n"
    "--contact-sheet writes every frame with its name and sheet on one picture (it needs --font).\n"
    "Exit codes: 0 done, 1 a frame or file that could not be made, 2 bad options or an unreadable\n"
    "recipe or folder.\n";

// Returns the bad-options code itself, so a caller can refuse with a single return statement. The
// text goes to stderr here, while a help request prints the same text to stdout and exits 0.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// A sheet stem becomes the names of two files directly in RES_DIR.
bool isPlainStem(const std::string& stem) {
    // novel_story_0021 passes; ../x is refused for its slash. An empty stem fails too, which is
    // how packPictures catches a missing --sheet.
    return !stem.empty() && stem != "." && stem != ".." &&
           stem.find_first_of("/\\") == std::string::npos;
}

// Call it once the art code has returned, because fonts must be closed before TTF_Quit. One
// problem is enough to make the exit code 1, even if other files were written.
int finish(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    IMG_Quit();
    TTF_Quit();
    return problems.empty() ? 0 : 1;
}

bool startLibraries() {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "cannot start the font renderer: %s\n", TTF_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    return true;
}

int packPictures(const tools::Options& parsed) {
    const std::string folder = tools::optionOr(parsed, "--pictures");
    const std::string stem = tools::optionOr(parsed, "--sheet");
    art::BuildOptions options;
    options.fontPath = tools::optionOr(parsed, "--font");
    options.resDirectory = tools::optionOr(parsed, "--out");
    options.contactSheet = tools::optionOr(parsed, "--contact-sheet");
    // A contact sheet needs a font for its captions; without one, --font may be left out. This
    // runs before the libraries start, so a refusal leaves nothing to shut down.
    if (!isPlainStem(stem) || options.resDirectory.empty() ||
        (!options.contactSheet.empty() && options.fontPath.empty()))
        return usage();
    if (!startLibraries()) return 2;
    return finish(art::packPictureFolder(folder, stem, options));
}

int drawRecipe(const tools::Options& parsed) {
    const std::string recipePath = tools::optionOr(parsed, "--recipe");
    art::BuildOptions options;
    options.fontPath = tools::optionOr(parsed, "--font");
    options.resDirectory = tools::optionOr(parsed, "--out");
    options.contactSheet = tools::optionOr(parsed, "--contact-sheet");
    if (recipePath.empty() || options.fontPath.empty() || options.resDirectory.empty())
        return usage();

    const std::optional<std::string> text = tools::readWholeFile(recipePath);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read the recipe\n", recipePath.c_str());
        return 2;
    }
    // The recipe stays in this local until buildPictures returns, because the painted pictures
    // point into its frames. Every parse error is printed, and a single one stops the run before
    // anything is drawn.
    art::RecipeResult recipe = art::parseRecipe(*text);
    for (const std::string& error : recipe.errors) {
        std::fprintf(stderr, "%s: %s\n", recipePath.c_str(), error.c_str());
    }
    if (!recipe.errors.empty()) return 1;
    if (!startLibraries()) return 2;
    return finish(art::buildPictures(recipe.frames, options));
}

}  // namespace

int main(int argc, char** argv) {
    if (tools::asksForHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const std::optional<tools::Options> parsed = tools::parseOptions(
        argc, argv, {"--recipe", "--font", "--out", "--contact-sheet", "--pictures", "--sheet"},
        {"--out"});
    if (!parsed) return usage();
    const bool pictures = !tools::optionOr(*parsed, "--pictures").empty();
    // Exactly one of the two options must be given: with both the test is true == true, with
    // neither false == false, and each ends in the usage text.
    if (pictures == !tools::optionOr(*parsed, "--recipe").empty()) return usage();
    return pictures ? packPictures(*parsed) : drawRecipe(*parsed);
}
