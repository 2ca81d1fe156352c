// The pack settings table: rows the game cannot take, the pack's own files for fixed names, and
// chapters the archive has no place for. Every finding names the settings file and its row.
#include <algorithm>

#include "game/storydata/PackSettings.h"
#include "tools/check/checks.h"
#include "tools/check/screen_frames.h"

namespace check {
namespace {

// The names the game asks for by fixed names, which a pack may give its own file for.
bool isFixedFileName(const std::string& name) {
    const std::vector<std::string> fonts = fixedFonts();
    const std::vector<std::string> sheets = allSheetFiles();
    if (std::find(fonts.begin(), fonts.end(), name) != fonts.end()) return true;
    if (std::find(sheets.begin(), sheets.end(), name) != sheets.end()) return true;
    if (name == "particle_texture.plist") return true;
    for (const FixedSound& sound : fixedSounds()) {
        if (sound.name == name) return true;
    }
    return false;
}

void checkFileNames(const PackSettings& settings, PackIndex& index, Report& report) {
    for (const auto& [fixed, own] : settings.fileNames) {
        const int row = settings.fileRows.at(fixed);
        if (!isFixedFileName(fixed)) {
            report.add(PackSettings::kFile, row,
                       "'" + fixed + "' is not a file the game asks for by a fixed name (fonts "
                       "such as fonts/NotoSerifJP-Black.otf, the game's own sounds, the sheets "
                       "novel_*.plist): the row changes nothing");
        } else if (!index.fileExists(fixed)) {
            report.add(PackSettings::kFile, row,
                       "file " + own + " (the pack's " + fixed + ") is not in the pack");
        }
    }
}

// The archive's pages have a fixed number of places for chapter buttons.
void checkArchivePlaces(const PackSettings& settings, Report& report) {
    auto rowOf = [&](const std::string& chapter) {
        auto it = settings.chapterRows.find(chapter);
        return it == settings.chapterRows.end() ? 0 : it->second;
    };
    auto report_beyond = [&](const StoryStrand& line, size_t first, size_t places) {
        if (line.chapters.size() <= first + places) return;
        std::string left;
        for (size_t i = first + places; i < line.chapters.size(); ++i)
            left += (left.empty() ? "" : ", ") + line.chapters[i];
        report.add(PackSettings::kFile, rowOf(line.chapters.front()),
                   "the archive's page of " + line.title + " has places for " +
                       std::to_string(places) + " chapters: " + left +
                       " cannot be replayed from the archive");
    };
    report_beyond(settings.main, 1, 10);
    for (const StoryStrand& side : settings.sideStories) report_beyond(side, 0, 7);
}

}  // namespace

PackSettings checkSettings(PackIndex& index, Report& report) {
    std::vector<SettingsProblem> problems;
    PackSettings settings = readPackSettings(&problems);
    for (const SettingsProblem& problem : problems) {
        report.add(PackSettings::kFile, problem.row, problem.message);
    }
    applyPackFileNames(settings);
    checkFileNames(settings, index, report);
    checkArchivePlaces(settings, report);
    return settings;
}

}  // namespace check
