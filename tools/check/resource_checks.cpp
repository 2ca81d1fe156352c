// Sheets, the pictures the screens ask for by fixed names, fonts and the game's own sounds.
#include <filesystem>

#include "tools/check/checks.h"
#include "tools/check/screen_frames.h"

namespace check {

// A sheet the pack does not have is no finding of its own: the game loads what is there, and every
// picture a screen asks for is checked below.
void checkResources(PackIndex& index, const PackSettings& settings, Report& report) {
    for (const std::string& sheet : allSheetFiles()) {
        if (index.fileExists(sheet)) index.readSheet(sheet, report);
    }
    if (!index.fileExists("particle_texture.plist")) {
        report.add("res/particle_texture.plist", 0, "particle definition missing");
    }
    for (const FixedFrame& fixed : fixedFrames(settings)) {
        for (const SheetSet& sheets : fixed.openers) {
            if (!index.frameVisible(fixed.frame, sheets)) {
                std::set<std::string> holders = index.sheetsHolding(fixed.frame);
                std::string where = holders.empty() ? "no sheet holds it"
                                                    : "only " + *holders.begin() + " holds it";
                report.add("res", 0,
                           "picture " + fixed.frame + " of the " + fixed.user +
                               " is not in a sheet that screen has loaded (" + where + ")");
                break;
            }
        }
    }
    for (const std::string& font : fixedFonts()) {
        if (!index.fontReadable(font)) report.add(font, 0, "font missing or not a font file");
    }
    for (const FixedSound& sound : fixedSounds()) {
        const std::string problem = index.soundProblem(sound.name, sound.music);
        if (problem == "missing from sounds")
            report.add("sounds/" + sound.name, 0, "sound missing");
        else if (!problem.empty())
            report.add("sounds/" + sound.name, 0, "sound " + problem);
    }
    // Every picture file, also those no sheet names: the game decodes it when a screen asks
    // for it by name.
    for (const std::string& picture : index.pictureFiles()) {
        const std::string problem =
            index.pictureProblem((std::filesystem::path(index.root()) / picture).string());
        if (!problem.empty()) report.add(picture, 0, "picture " + problem);
    }
}

}  // namespace check
