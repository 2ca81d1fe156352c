// Sheets, the pictures the screens ask for by fixed names, fonts and the game's own sounds.
#include "tools/check/checks.h"
#include "tools/check/screen_frames.h"

namespace check {

void checkResources(PackIndex& index, Report& report) {
    for (const std::string& sheet : allSheetFiles()) index.readSheet(sheet, report);
    if (!index.fileExists("particle_texture.plist")) {
        report.add("res/particle_texture.plist", 0, "particle definition missing");
    }
    for (const FixedFrame& fixed : fixedFrames()) {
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
    for (const std::string& sound : fixedSounds()) {
        if (!index.soundExists(sound)) report.add("sounds/" + sound, 0, "sound missing");
    }
}

}  // namespace check
