// PackIndex: sheets are read with the engine's sheet reader, textures and pictures are decoded
// with the engine's picture loader (its size limits included), sounds with the audio backend the
// game plays them with (on SDL's silent device), tables with the game's CSV reader.
#include "tools/check/pack_index.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/resources/image.h"
#include "engine/resources/plist.h"
#include "engine/resources/resource_files.h"
#include "engine/resources/sprite_sheet.h"

namespace check {
namespace {

// Answers the checks' questions about one pack through the engine's shared resource lookup, which
// `open` points at the pack's root, so `open` has to succeed before anything else is asked.
// Reading the sheets fills a table from frame name to sheet names, and the frame lookups consult
// that table, so the sheets have to be read before frames are asked for. Tables, picture verdicts
// and sound verdicts are kept in maps by name or path. A repeated question is answered from the
// map, so a file changed in between is not noticed.
std::string directoryOf(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace

bool PackIndex::open(const std::string& root) {
    std::error_code ec;
    // With an error code the test answers false where the other overload would throw, for instance
    // on a path that may not be entered.
    if (root.empty() || !std::filesystem::is_directory(root, ec)) return false;
    engine::ResourceFiles& files = engine::ResourceFiles::instance();
    files.setRoot(root);
    files.setSearchPaths({"res", "fonts", "data", "sounds"});
    files.setRenames({});  // the pack's own, if any, come with its settings
    root_ = root;
    return true;
}

// Each failure on the way adds one finding and returns, so frames enter the table only from a
// sheet whose texture decodes. The frames of a broken sheet then count as held by no sheet in the
// later checks.
void PackIndex::readSheet(const std::string& sheetFile, Report& report) {
    engine::ResourceFiles& files = engine::ResourceFiles::instance();
    std::string where = "res/" + sheetFile;
    std::optional<std::string> xml = files.readText(sheetFile);
    if (!xml) {
        report.add(where, 0, "sheet missing: no screen that loads it can show its frames");
        return;
    }
    engine::PlistResult plist = engine::parsePlist(*xml);
    if (!plist.value) {
        report.add(where, 0, "malformed property list: " + plist.error);
        return;
    }
    engine::SpriteSheet sheet = engine::parseSpriteSheet(*xml);
    if (!sheet.readable) {
        report.add(where, 0, "not a sprite sheet (no frames dictionary)");
        return;
    }
    for (const std::string& problem : sheet.problems) report.add(where, 0, problem);

    std::string texture = sheet.textureName;
    if (texture.empty()) {
        // The name has to end in ".plist", because six characters are cut without a test:
        // "top.plist" becomes "top.png".
        texture = sheetFile.substr(0, sheetFile.size() - std::string(".plist").size()) + ".png";
    }
    std::optional<std::string> path = files.resolve(directoryOf(sheetFile) + texture);
    std::optional<std::string> bytes = path ? files.readResolved(*path) : std::nullopt;
    if (!bytes) {
        report.add(where, 0, "texture " + texture + " missing: the sheet's frames show nothing");
        return;
    }
    std::string error;
    std::optional<engine::Image> image = engine::Image::decode(*bytes, &error);
    // Kept under the resolved path, success as an empty string, so pictureProblem need not decode
    // the texture again when asked for that path.
    pictureProblems_[*path] = image ? std::string() : error;
    if (!image) {
        report.add(where, 0,
                   "texture " + texture + " " + error + ": the sheet's frames show nothing");
        return;
    }
    const int width = image->width(), height = image->height();
    for (const engine::SheetFrame& frame : sheet.frames) {
        // The rectangle holds the size of the upright picture, and a rotated frame lies on its
        // side in the texture. A rotated 30x80 frame covers 80x30 there, so at x 950 in a texture
        // 1000 wide it ends at 1030 and is reported.
        int w = frame.rotated ? frame.rect.height : frame.rect.width;
        int h = frame.rotated ? frame.rect.width : frame.rect.height;
        if (frame.rect.x < 0 || frame.rect.y < 0 || frame.rect.x + w > width ||
            frame.rect.y + h > height) {
            report.add(where, 0,
                       "frame " + frame.name + " lies outside its " + std::to_string(width) + "x" +
                           std::to_string(height) + " texture");
            // The frame stays out of the table, so this sheet does not count as holding it, while
            // the sheet's other frames are still taken.
            continue;
        }
        frameSheets_[frame.name].insert(sheetFile);
    }
}

std::set<std::string> PackIndex::sheetsHolding(const std::string& frame) const {
    auto it = frameSheets_.find(frame);
    return it == frameSheets_.end() ? std::set<std::string>() : it->second;
}

bool PackIndex::frameVisible(const std::string& frame, const SheetSet& sheets) const {
    auto it = frameSheets_.find(frame);
    if (it != frameSheets_.end()) {
        for (const std::string& sheet : it->second) {
            if (sheets.count(sheet)) return true;
        }
    }
    // The frame cache takes a picture file that no sheet defines as one whole frame.
    return fileExists(frame);
}

// Both outcomes are remembered, the missing file in a set of its own, so a file is tried once. The
// index owns the parser, and the pointer is good for as long as the index lives.
const CsvParser* PackIndex::table(const std::string& name) {
    auto it = tables_.find(name);
    if (it != tables_.end()) return it->second.get();
    if (missingTables_.count(name)) return nullptr;
    auto parser = std::make_unique<CsvParser>(",");
    if (!parser->openFile(name, "\n")) {
        missingTables_.insert(name);
        return nullptr;
    }
    return (tables_[name] = std::move(parser)).get();
}

bool PackIndex::fileExists(const std::string& name) const {
    return !name.empty() && engine::ResourceFiles::instance().exists(name);
}

std::optional<std::string> PackIndex::soundFile(const std::string& name) const {
    const engine::ResourceFiles& files = engine::ResourceFiles::instance();
    if (name.empty()) return std::nullopt;
    if (auto found = files.resolve(name)) return found;
    size_t dot = name.rfind('.');
    size_t slash = name.rfind('/');
    // A dot before the last slash belongs to a folder, not to an extension: "v1.2/door" is kept
    // whole, while "door.mp3" gives the stem "door".
    std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                           ? name
                           : name.substr(0, dot);
    for (const char* extension : {".ogg", ".wav", ".mp3"}) {
        if (auto found = files.resolve(stem + extension)) return found;
    }
    return std::nullopt;
}

bool PackIndex::soundExists(const std::string& name) const {
    return soundFile(name).has_value();
}

std::string PackIndex::soundProblem(const std::string& name, bool music) {
    std::optional<std::string> path = soundFile(name);
    if (!path) return "missing from sounds";
    // One file may be asked for both as music and as an effect, and the tests differ, so each use
    // keeps its own verdict.
    const std::string key = (music ? "music:" : "effect:") + *path;
    if (auto known = soundProblems_.find(key); known != soundProblems_.end()) return known->second;
    // Set before the attempt, so a mixer that cannot be opened is tried once and its error text
    // serves all later sounds.
    if (!audioTried_) {
        audioTried_ = true;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // decoding needs an open mixer, not a device
        audio_ = engine::makeMixerAudioBackend(audioError_);
    }
    // Music takes both tests: when it plays as a stream, control falls through to the branch that
    // loads it like an effect. An effect takes the second test alone.
    std::string problem;
    std::string error;
    if (!audio_) {
        problem = "cannot be decoded here (no audio mixer: " + audioError_ + ")";
    } else if (music && !audio_->playMusic(*path, false, error)) {
        problem = "cannot be decoded as music (" + error + ")";
    } else if (!audio_->preloadEffect(*path, error)) {
        problem = "cannot be decoded (" + error + ")";
    }
    if (audio_) {
        audio_->stopMusic();
        audio_->unloadEffect(*path);
    }
    return soundProblems_[key] = problem;
}

std::string PackIndex::pictureProblem(const std::string& path) {
    if (auto known = pictureProblems_.find(path); known != pictureProblems_.end())
        return known->second;
    std::optional<std::string> bytes = engine::ResourceFiles::readResolved(path);
    // This reason stands when the bytes cannot be read; a successful decode clears it, since an
    // empty string means no problem.
    std::string error = "cannot be read";
    if (bytes && engine::Image::decode(*bytes, &error)) error.clear();
    return pictureProblems_[path] = error;
}

std::vector<std::string> PackIndex::pictureFiles() const {
    std::vector<std::string> pictures;
    std::error_code ec;
    const std::filesystem::path res = std::filesystem::path(root_) / "res";
    // Errors go to the code instead of being thrown and end the loop, so a pack without a res
    // folder gives an empty list.
    for (auto it = std::filesystem::recursive_directory_iterator(res, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if ((extension == ".png" || extension == ".jpg" || extension == ".jpeg") &&
            it->is_regular_file(ec))
            pictures.push_back("res/" + it->path().lexically_relative(res).generic_string());
    }
    // The order of a directory walk is unspecified; sorting makes the findings come out in the
    // same order on each run.
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

bool PackIndex::fontReadable(const std::string& name) const {
    std::optional<std::string> resolved = engine::ResourceFiles::instance().resolve(name);
    if (!resolved) return false;
    std::ifstream in(*resolved, std::ios::binary);
    char head[4] = {};
    if (!in.read(head, sizeof head)) return false;
    std::string tag(head, sizeof head);
    // The last tag starts with a zero byte, at which a plain literal would end, so its length is
    // given.
    return tag == "ttcf" || tag == "OTTO" || tag == "true" || tag == std::string("\0\1\0\0", 4);
}

}  // namespace check
