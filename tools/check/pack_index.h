// PackIndex: what a content pack holds, read once for the checks: the sprite frames of every
// sheet, the data tables, and lookups of fonts, sounds and pictures through the same search
// paths the game uses ("res", "fonts", "data", "sounds" under the pack's root). Pictures and
// sounds are decoded with the game's own loaders.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/services/audio_backend.h"
#include "game/storydata/CsvParser.h"
#include "tools/check/check_report.h"

namespace check {

// Sheets a screen has loaded, by file name ("novel_top_0001.plist").
using SheetSet = std::set<std::string>;

class PackIndex {
  public:
    // Points the game's resource lookup at `root`; false when it is not a readable directory.
    bool open(const std::string& root);

    // Reads one sheet (and checks its property list and texture) into the frame table.
    void readSheet(const std::string& sheetFile, Report& report);
    // Sheets that `frame` is in (empty when none).
    std::set<std::string> sheetsHolding(const std::string& frame) const;
    // Whether a screen that loaded `sheets` can show the picture `frame`: a frame of one of
    // those sheets, or a loose picture file of that name.
    bool frameVisible(const std::string& frame, const SheetSet& sheets) const;

    // A data table read with the game's reader ("," between cells, a line feed between rows);
    // null when the file is missing. Tables are read once and kept.
    const CsvParser* table(const std::string& name);

    bool fileExists(const std::string& name) const;
    // The audio player's lookup: the name, then its stem with ".ogg", ".wav" and ".mp3".
    bool soundExists(const std::string& name) const;
    // Why the sound `name` would not play: empty when the game's audio loaders decode it
    // (music is loaded as the music stream and decoded whole), else "missing from sounds" or
    // "cannot be decoded (...)". Each file is decoded once.
    std::string soundProblem(const std::string& name, bool music);
    // Why the picture file at the resolved `path` would show nothing: empty when the game's
    // picture loader decodes it, else its reason. Each file is decoded once.
    std::string pictureProblem(const std::string& path);
    // The picture files (.png, .jpg, .jpeg) under the pack's res folder, pack-relative.
    std::vector<std::string> pictureFiles() const;
    const std::string& root() const { return root_; }
    // Whether the file starts like a font the text renderer can open (TrueType, OpenType or a
    // collection).
    bool fontReadable(const std::string& name) const;

  private:
    std::optional<std::string> soundFile(const std::string& name) const;

    std::string root_;
    std::map<std::string, std::set<std::string>> frameSheets_;  // frame -> sheets
    std::map<std::string, std::string> pictureProblems_;        // resolved path -> reason
    std::map<std::string, std::string> soundProblems_;          // resolved path -> reason
    std::unique_ptr<engine::AudioBackend> audio_;               // on SDL's silent device
    std::string audioError_;
    bool audioTried_ = false;
    std::map<std::string, std::unique_ptr<CsvParser>> tables_;
    std::set<std::string> missingTables_;
};

}  // namespace check
