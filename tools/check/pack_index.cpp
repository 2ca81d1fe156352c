// PackIndex: sheets are read with the engine's sheet reader, textures are checked by their PNG
// header (size and signature) rather than decoded, tables are read with the game's CSV reader.
#include "tools/check/pack_index.h"

#include <filesystem>
#include <fstream>

#include "engine/resources/plist.h"
#include "engine/resources/resource_files.h"
#include "engine/resources/sprite_sheet.h"

namespace check {
namespace {

bool pngSize(const std::string& bytes, int& width, int& height) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, signature, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
    width = int(w);
    height = int(h);
    return true;
}

std::string directoryOf(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace

bool PackIndex::open(const std::string& root) {
    std::error_code ec;
    if (root.empty() || !std::filesystem::is_directory(root, ec)) return false;
    engine::ResourceFiles& files = engine::ResourceFiles::instance();
    files.setRoot(root);
    files.setSearchPaths({"res", "fonts", "data", "sounds"});
    return true;
}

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
        texture = sheetFile.substr(0, sheetFile.size() - std::string(".plist").size()) + ".png";
    }
    std::optional<std::string> bytes = files.readBinary(directoryOf(sheetFile) + texture);
    int width = 0, height = 0;
    if (!bytes) {
        report.add(where, 0, "texture " + texture + " missing: the sheet's frames show nothing");
        return;
    }
    if (!pngSize(*bytes, width, height)) {
        report.add(where, 0, "texture " + texture + " is not a readable PNG picture");
        return;
    }
    for (const engine::SheetFrame& frame : sheet.frames) {
        int w = frame.rotated ? frame.rect.height : frame.rect.width;
        int h = frame.rotated ? frame.rect.width : frame.rect.height;
        if (frame.rect.x < 0 || frame.rect.y < 0 || frame.rect.x + w > width ||
            frame.rect.y + h > height) {
            report.add(where, 0,
                       "frame " + frame.name + " lies outside its " + std::to_string(width) + "x" +
                           std::to_string(height) + " texture");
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

bool PackIndex::soundExists(const std::string& name) const {
    if (fileExists(name)) return true;
    size_t dot = name.rfind('.');
    size_t slash = name.rfind('/');
    std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                           ? name
                           : name.substr(0, dot);
    for (const char* extension : {".ogg", ".wav", ".mp3"}) {
        if (fileExists(stem + extension)) return true;
    }
    return false;
}

bool PackIndex::fontReadable(const std::string& name) const {
    std::optional<std::string> resolved = engine::ResourceFiles::instance().resolve(name);
    if (!resolved) return false;
    std::ifstream in(*resolved, std::ios::binary);
    char head[4] = {};
    if (!in.read(head, sizeof head)) return false;
    std::string tag(head, sizeof head);
    return tag == "ttcf" || tag == "OTTO" || tag == "true" || tag == std::string("\0\1\0\0", 4);
}

}  // namespace check
