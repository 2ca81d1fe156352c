// PackSettings: what a content pack decides about its own story, read from the table
// "data/pack_settings.csv": its main chapters in order, its side stories, which side chapter a
// main chapter opens, after which chapters the store-review prompt is asked for, before which
// chapters no interstitial plays, the passcode the lock opens with, and its own names for the
// files the game asks for by fixed names. A pack without the table (or a setting the table
// leaves out) gets the demo story's values, so such a pack plays as the demo always has.
//
// The game and the pack checker both read the settings through this one reader, so what the
// checker asks for is what the game will play.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class CsvParser;

// One story line: the main story or a side story, its archive page title, the stem of its chapter
// buttons' pictures ("btn_yuri" gives "btn_yuri_01.png" ...) and its chapters in playing order.
struct StoryStrand {
    std::string title;
    std::string buttonStem;
    std::vector<std::string> chapters;
};

// A reason a row of the settings table is not taken, for the pack checker.
struct SettingsProblem {
    int row = 0;  // the CSV row, 0 for the whole file
    std::string message;
};

struct PackSettings {
    static constexpr const char* kFile = "data/pack_settings.csv";

    // The main story; its first chapter is the opening (the prologue), where a new story begins
    // and which the archive does not list. Chapter n of the main story is chapters[n].
    StoryStrand main;
    std::vector<StoryStrand> sideStories;
    // A main chapter and the side chapter its end offers beside the next main chapter.
    std::vector<std::pair<std::string, std::string>> opens;
    // Chapters whose end asks for the store-review prompt (their branches too).
    std::vector<std::string> reviewAfter;
    // Chapters (and their branches) started without an interstitial before them.
    std::vector<std::string> quietChapters;
    // Branches the story is known to have beyond those its scripts' choices name: the demo's,
    // so that the demo's story holds them even where its scripts are not at hand.
    std::vector<std::pair<std::string, std::string>> knownBranches;  // branch, parent
    // The code the passcode lock opens with, unless the store holds another.
    std::string passcode;
    // The settings row that lists each chapter (0 for the demo's defaults), for messages.
    std::map<std::string, int> chapterRows;
    // The pack's own names for fixed file names ("fonts/NotoSerifJP-Black.otf" -> its own).
    std::map<std::string, std::string> fileNames;
    std::map<std::string, int> fileRows;  // the row of each, for messages

    // The demo story's settings, the defaults of every pack.
    static PackSettings demoDefaults();

    // The first main chapter: where a new story begins.
    const std::string& openingChapter() const;
    // Every chapter of every story line, main story first.
    std::vector<std::string> allChapters() const;
};

// Reads the settings table from its rows (row 0 is a header); rows that cannot be taken are
// skipped, each with its reason in `problems` when given.
PackSettings parsePackSettings(const CsvParser& table,
                               std::vector<SettingsProblem>* problems = nullptr);

// Points the resource lookup's renames at the pack's own names for fixed files (the settings table
// itself is never renamed).
void applyPackFileNames(const PackSettings& settings);

// Reads "data/pack_settings.csv" through the resource search paths; the demo's defaults when the
// pack has no such file.
PackSettings readPackSettings(std::vector<SettingsProblem>* problems = nullptr);
