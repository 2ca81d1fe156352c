// The pack settings table: its rows, its checks and the demo's defaults.
#include "game/storydata/PackSettings.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "engine/resources/resource_files.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/SceneScript.h"

namespace {

// A cell as an author meant it: spreadsheets end rows with a carriage return and pad cells with
// blanks, neither of which belongs to a chapter id or a file name.
std::string cleanCell(std::string_view cell) {
    // Only the ends are trimmed: " 3\r" becomes "3", blanks inside a title stay, and a cell of
    // nothing but blanks becomes empty.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!cell.empty() && blank(cell.front())) cell.remove_prefix(1);
    while (!cell.empty() && blank(cell.back())) cell.remove_suffix(1);
    return std::string(cell);
}

// The cells of a row after its first (the setting's name), trailing empty cells left out.
std::vector<std::string> valuesOf(const CsvParser& table, uint32_t row) {
    // Empty cells between filled ones are kept, because the readers go by position: "opens,,YURI1"
    // gives two values, the first empty, and is then refused instead of shifting YURI1 into the
    // first place.
    std::vector<std::string> values;
    for (uint32_t c = 1; c < table.cellCount(row); ++c) values.push_back(cleanCell(table.getData(row, c)));
    while (!values.empty() && values.back().empty()) values.pop_back();
    return values;
}

bool isFourDigits(const std::string& code) {
    return code.size() == 4 && std::all_of(code.begin(), code.end(),
                                           [](char c) { return c >= '0' && c <= '9'; });
}

// Reads one table, once: the members gather state from row to row. Story rows collect in story_,
// while passcode and file rows go straight into settings_, which starts out as the demo's
// defaults. read() merges the two after the last row.
class SettingsReader {
  public:
    SettingsReader(const CsvParser& table, std::vector<SettingsProblem>* problems)
        : table_(table), problems_(problems) {}

    PackSettings read() {
        // Row 0 is the header and is skipped. A table with no further rows ends up with the demo's
        // story.
        for (uint32_t r = 1; r < table_.rowCount(); ++r) readRow(r);
        if (story_.main.chapters.empty()) {
            // No main story of its own: the pack plays the demo's story with its other settings.
            const PackSettings demo = PackSettings::demoDefaults();
            // Reported as row 0 because the problem belongs to no single row.
            if (!story_.sideStories.empty() || !story_.opens.empty()) {
                problem(0, "side stories or 'opens' rows without a 'main' row: the demo's story "
                           "is played instead");
            }
            settings_.main = demo.main;
            settings_.sideStories = demo.sideStories;
            settings_.opens = demo.opens;
            settings_.reviewAfter = demo.reviewAfter;
            settings_.quietChapters = demo.quietChapters;
            settings_.knownBranches = demo.knownBranches;
        } else {
            settings_.main = story_.main;
            settings_.sideStories = story_.sideStories;
            settings_.opens = story_.opens;
            // The demo's branches refer to the demo's chapters, so they are dropped along with its
            // story.
            settings_.knownBranches.clear();
            settings_.chapterRows = chapterRows_;
            // Runs only for a pack with its own main story, after settings_.opens was filled,
            // since it replaces that list with the checked pairs.
            checkLateRows();
        }
        // A given row wins, even an empty one. Without a row, a pack with its own story gets an
        // empty list, as the demo's ids "3", "8" and "10" could hit unrelated chapters; a pack
        // playing the demo's story keeps the demo's list. The quiet chapters follow the same rule.
        if (reviewGiven_) settings_.reviewAfter = story_.reviewAfter;
        else if (!story_.main.chapters.empty()) settings_.reviewAfter.clear();
        if (quietGiven_) settings_.quietChapters = story_.quietChapters;
        else if (!story_.main.chapters.empty()) settings_.quietChapters.clear();
        return settings_;
    }

  private:
    void problem(int row, std::string message) {
        // The caller may pass no list, in which case the rows are judged the same way but nothing
        // is reported.
        if (problems_) problems_->push_back({row, std::move(message)});
    }

    void readRow(uint32_t r) {
        const int row = int(r);
        const std::string name = cleanCell(table_.getData(r, 0));
        std::vector<std::string> values = valuesOf(table_, r);
        // A row with values but no name is not blank: it falls through to the unknown setting
        // report.
        if (name.empty() && values.empty()) return;  // a blank line
        if (name == "main" || name == "side") {
            readStoryLine(row, name, values);
        } else if (name == "opens") {
            if (values.size() != 2 || values[0].empty() || values[1].empty()) {
                problem(row, "'opens' takes a main chapter and the side chapter its end offers");
            } else {
                story_.opens.emplace_back(values[0], values[1]);
                // Pushed together with story_.opens, so that index i in both lists means the same
                // row; checkLateRows relies on this.
                opensRows_.push_back(row);
            }
        } else if (name == "review_after") {
            // A flag, since an empty list cannot tell a row without values from a missing row. If
            // the row is repeated, the last one holds.
            reviewGiven_ = true;
            story_.reviewAfter = values;
            reviewRow_ = row;
        } else if (name == "no_interstitial_before") {
            quietGiven_ = true;
            story_.quietChapters = values;
            quietRow_ = row;
        } else if (name == "passcode") {
            // The cell must have all four places: a code such as 0042 that was saved as the number
            // 42 is refused. The code held so far then stays, be it the default or one from an
            // earlier row.
            if (values.size() != 1 || !isFourDigits(values[0])) {
                problem(row, "passcode must be four digits (0-9), as the lock has four places: "
                             "the lock keeps the code " + settings_.passcode);
            } else {
                settings_.passcode = values[0];
            }
        } else if (name == "file") {
            if (values.size() != 2 || values[0].empty() || values[1].empty()) {
                // emplace leaves an existing entry alone and returns false, which is how the first
                // row holds. fileRows is filled only for the renames that were kept.
                problem(row, "'file' takes the game's fixed file name and the pack's own name");
            } else if (!settings_.fileNames.emplace(values[0], values[1]).second) {
                problem(row, "file " + values[0] + " is renamed twice: the first row holds");
            } else {
                settings_.fileRows[values[0]] = row;
            }
        } else {
            problem(row, "unknown setting '" + name +
                             "' (main, side, opens, review_after, no_interstitial_before, "
                             "passcode, file)");
        }
    }

    void readStoryLine(int row, const std::string& name, const std::vector<std::string>& values) {
        // valuesOf drops trailing empty cells, so three or more values mean that the last one, a
        // chapter cell, is filled. The title may be empty, the picture stem may not.
        if (values.size() < 3 || values[1].empty()) {
            problem(row, "'" + name + "' takes a title, a button picture stem and at least one "
                             "chapter");
            return;
        }
        // Tested before any chapter is entered in chapters_, so a refused second row does not take
        // ids away from later side stories.
        if (name == "main" && !story_.main.chapters.empty()) {
            problem(row, "a second 'main' row: the first one holds");
            return;
        }
        StoryStrand line{values[0], values[1], {}};
        for (size_t i = 2; i < values.size(); ++i) {
            const std::string& chapter = values[i];
            if (chapter.empty()) {
                problem(row, "an empty chapter cell: it is left out");
            } else if (sceneScriptFile(chapter).empty()) {
                problem(row, "chapter id '" + chapter + "' cannot name a script file");
            } else if (!chapters_.insert(chapter).second) {
                // The insert comes last in the chain, so an unusable id is never entered. The set
                // is shared by all story lines: a chapter listed under main cannot be listed again
                // under a side story.
                problem(row, "chapter " + chapter + " is listed twice: only its first place counts");
            } else {
                line.chapters.push_back(chapter);
                chapterRows_[chapter] = row;
            }
        }
        // A line left without chapters is dropped. If it was the main line, a later 'main' row can
        // still take its place; otherwise read() falls back to the demo's story.
        if (line.chapters.empty()) return;
        if (name == "main") story_.main = std::move(line);
        else story_.sideStories.push_back(std::move(line));
    }

    bool isMain(const std::string& id) const {
        return std::find(story_.main.chapters.begin(), story_.main.chapters.end(), id) !=
               story_.main.chapters.end();
    }

    // Rows naming chapters can only be judged once every story line is read.
    void checkLateRows() {
        std::vector<std::pair<std::string, std::string>> opens;
        for (size_t i = 0; i < story_.opens.size(); ++i) {
            const auto& [from, side] = story_.opens[i];
            if (!isMain(from)) {
                problem(opensRows_[i], "'opens': " + from + " is not a main chapter");
            } else if (!chapters_.count(side) || isMain(side)) {
                // chapters_ holds main and side chapters alike, so a known id that is not a main
                // chapter must belong to a side story.
                problem(opensRows_[i], "'opens': " + side + " is not a side-story chapter");
            } else {
                opens.emplace_back(from, side);
            }
        }
        settings_.opens = std::move(opens);
        for (const std::string& id : story_.reviewAfter) {
            // Unknown ids are only reported here and stay in the list, unlike 'opens' pairs, which
            // are left out when they fail.
            if (!chapters_.count(id)) problem(reviewRow_, "review_after: " + id + " is no chapter");
        }
        for (const std::string& id : story_.quietChapters) {
            if (!chapters_.count(id))
                problem(quietRow_, "no_interstitial_before: " + id + " is no chapter");
        }
    }

    const CsvParser& table_;
    std::vector<SettingsProblem>* problems_;
    // Starting from the defaults is what keeps the demo's passcode when the table has no valid
    // passcode row.
    PackSettings settings_ = PackSettings::demoDefaults();
    PackSettings story_{};  // the story rows as read, before the defaults are filled in
    // The ids accepted so far from every story line, used to refuse duplicates and to check rows
    // that name chapters.
    std::set<std::string> chapters_;
    std::map<std::string, int> chapterRows_;
    std::vector<int> opensRows_;
    bool reviewGiven_ = false, quietGiven_ = false;
    int reviewRow_ = 0, quietRow_ = 0;
};

}  // namespace

PackSettings PackSettings::demoDefaults() {
    PackSettings s;
    s.main = {"メインストーリー", "btn_main", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}};
    s.sideStories = {
        {"ゆりストーリー", "btn_yuri", {"YURI1", "YURI2", "YURI3", "YURI4", "YURI5", "YURI6", "YURI7"}},
        {"るりストーリー", "btn_rurika", {"RURI", "RURI2"}},
        {"さやかストーリー", "btn_sayaka", {"SAYAKA"}},
        {"いおりストーリー", "btn_iori", {"IORI"}},
    };
    // Pairs main chapters 4 to 10 with YURI1 to YURI7, one each: i = 0 gives "4" and "YURI1", i =
    // 6 gives "10" and "YURI7".
    for (int i = 0; i < 7; ++i) s.opens.emplace_back(std::to_string(4 + i), "YURI" + std::to_string(1 + i));
    s.reviewAfter = {"3", "8", "10"};
    s.quietChapters = {"0", "1", "2"};
    // Ids such as "2A" are in none of the chapter lists above; each is paired with the main
    // chapter whose number it begins with.
    s.knownBranches = {{"2A", "2"}, {"2B", "2"}, {"3A", "3"}, {"3B", "3"}, {"4A", "4"}, {"4B", "4"}};
    s.passcode = "4736";
    return s;
}

// Needs at least one main chapter, as front() on an empty vector is undefined. Settings from
// parsePackSettings meet this: without a usable main row they carry the demo's chapters.
const std::string& PackSettings::openingChapter() const {
    return main.chapters.front();
}

// Main chapters come first, then each side story's in the order of its row.
std::vector<std::string> PackSettings::allChapters() const {
    std::vector<std::string> all = main.chapters;
    for (const StoryStrand& side : sideStories) all.insert(all.end(), side.chapters.begin(), side.chapters.end());
    return all;
}

PackSettings parsePackSettings(const CsvParser& table, std::vector<SettingsProblem>* problems) {
    return SettingsReader(table, problems).read();
}

PackSettings readPackSettings(std::vector<SettingsProblem>* problems) {
    // A missing table is normal and gives the defaults without a report; one that exists but
    // cannot be read is reported below.
    if (!engine::ResourceFiles::instance().exists(PackSettings::kFile)) return PackSettings::demoDefaults();
    CsvParser table(",");
    if (!table.openFile(PackSettings::kFile, "\n")) {
        if (problems) problems->push_back({0, "cannot be read: the demo's settings are used"});
        return PackSettings::demoDefaults();
    }
    return parsePackSettings(table, problems);
}

void applyPackFileNames(const PackSettings& settings) {
    std::unordered_map<std::string, std::string> renames(settings.fileNames.begin(),
                                                         settings.fileNames.end());
    // readPackSettings looks the table up under this fixed name, so a 'file' row for the table
    // itself is dropped.
    renames.erase(PackSettings::kFile);
    engine::ResourceFiles::instance().setRenames(std::move(renames));
}
