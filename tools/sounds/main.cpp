// hollowbright-sounds: synthesises the sounds of a content pack from its sound recipe.
//   hollowbright-sounds --recipe SOUNDS.tsv --out SOUNDS_DIR
// Each sound is written as WAVE data under the name's stem with ".wav": the audio player picks
// its decoder by the extension first (WAVE data named ".mp3" would go to the MP3 decoder), and
// it looks for the same stem with ".ogg" and then ".wav" when the named file is not there.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tools/common/tool_options.h"
#include "tools/sounds/synth.h"

namespace {

constexpr const char* kUsage =
    "usage: hollowbright-sounds --recipe SOUNDS.tsv --out SOUNDS_DIR\n"
    "\n"
    "Synthesises every sound of a sound recipe (one sound a line, tab-separated; see\n"
    "content/demo/sounds/sounds.tsv) and writes each as WAVE data under its name's stem with\n"
    ".wav in SOUNDS_DIR, where the game's audio player finds it when the named file is not\n"
    "there.\n"
    "Exit codes: 0 done, 1 a line that could not be made or written, 2 bad options or an\n"
    "unreadable recipe.\n";

}  // namespace

int main(int argc, char** argv) {
    if (tools::asksForHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const std::optional<tools::Options> parsed =
        tools::parseOptions(argc, argv, {"--recipe", "--out"}, {"--recipe", "--out"});
    if (!parsed) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string recipePath = tools::optionOr(*parsed, "--recipe");
    const std::string outDir = tools::optionOr(*parsed, "--out");
    const std::optional<std::string> text = tools::readWholeFile(recipePath);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read the recipe\n", recipePath.c_str());
        return 2;
    }
    sounds::SoundRecipeResult recipe = sounds::parseSoundRecipe(*text);
    int failures = 0;
    for (const std::string& error : recipe.errors) {
        std::fprintf(stderr, "%s: %s\n", recipePath.c_str(), error.c_str());
        ++failures;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (const sounds::SoundRecipe& sound : recipe.sounds) {
        std::vector<int16_t> samples;
        std::string error;
        if (!sounds::synthesize(sound, samples, error)) {
            std::fprintf(stderr, "%s: line %d: %s\n", recipePath.c_str(), sound.line,
                         error.c_str());
            ++failures;
            continue;
        }
        std::filesystem::path file = std::filesystem::path(outDir) / sound.file;
        file.replace_extension(".wav");
        std::ofstream out(file, std::ios::binary);
        out << sounds::wavFile(samples);
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", file.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
