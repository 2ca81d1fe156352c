// The frame cache: sheets in, named frames out.
#include "engine/resources/frame_cache.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/resources/resource_files.h"
#include "engine/resources/sprite_sheet.h"

namespace engine {

namespace {

bool isPictureName(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// The sheet's own name with ".png" in place of its extension, for sheets that name no texture.
std::string defaultTextureName(const std::string& file) {
    return std::filesystem::path(file).replace_extension(".png").filename().string();
}

bool fitsIn(PixelRect region, const Texture& texture) {
    return region.x >= 0 && region.y >= 0 && region.width >= 0 && region.height >= 0 &&
           region.x + region.width <= texture.width() &&
           region.y + region.height <= texture.height();
}

std::string describe(PixelRect r) {
    return "{{" + std::to_string(r.x) + "," + std::to_string(r.y) + "},{" +
           std::to_string(r.width) + "," + std::to_string(r.height) + "}}";
}

}  // namespace

FrameCache& FrameCache::instance() {
    static FrameCache cache;
    return cache;
}

FrameCache::FrameCache() = default;

void FrameCache::setProblemSink(ProblemSink sink) {
    sink_ = std::move(sink);
}

void FrameCache::report(const std::string& line) const {
    // One line per problem, whatever the file put into the names it quotes.
    std::string clean = "resources: ";
    for (char c : line) clean.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
    if (clean.size() > 400) clean = clean.substr(0, 400) + "...";
    if (sink_) {
        sink_(clean);
    } else {
        std::fputs(clean.c_str(), stderr);
        std::fputc('\n', stderr);
    }
}

bool FrameCache::addSheet(const std::string& file) {
    if (isSheetLoaded(file)) return true;
    const ResourceFiles& files = ResourceFiles::instance();
    auto path = files.resolve(file);
    auto text = path ? ResourceFiles::readResolved(*path) : std::nullopt;
    if (!text) {
        report("sheet '" + file + "' not found");
        return false;
    }
    SpriteSheet sheet = parseSpriteSheet(*text);
    for (const std::string& problem : sheet.problems) report("sheet '" + file + "': " + problem);
    if (!sheet.readable) return false;
    auto texture = loadSheetTexture(file, *path, sheet.textureName);
    if (!texture) return false;
    return addFrames(file, sheet, texture);
}

bool FrameCache::addSheetData(const std::string& file, std::string_view plist,
                              std::shared_ptr<Texture> texture) {
    if (isSheetLoaded(file)) return true;
    SpriteSheet sheet = parseSpriteSheet(plist);
    for (const std::string& problem : sheet.problems) report("sheet '" + file + "': " + problem);
    if (!sheet.readable) return false;
    if (!texture) {
        report("sheet '" + file + "': no texture; its frames are skipped");
        return false;
    }
    return addFrames(file, sheet, texture);
}

std::shared_ptr<Texture> FrameCache::loadSheetTexture(const std::string& file,
                                                      const std::string& sheetPath,
                                                      const std::string& textureName) {
    const ResourceFiles& files = ResourceFiles::instance();
    std::string name = textureName.empty() ? defaultTextureName(file) : textureName;
    auto path = files.resolveBeside(sheetPath, name);
    if (!path) path = files.resolve(name);
    std::string error = "not found";
    auto texture = path ? loadShared(*path, &error) : nullptr;
    if (!texture)
        report("sheet '" + file + "': texture '" + name + "' " + error +
               "; its frames are skipped");
    return texture;
}

std::shared_ptr<Texture> FrameCache::loadShared(const std::string& path, std::string* error) {
    if (auto live = textures_[path].lock()) return live;
    auto bytes = ResourceFiles::readResolved(path);
    if (!bytes) return nullptr;
    auto image = Image::decode(*bytes, error);
    if (!image) return nullptr;
    auto texture = Texture::create(std::move(*image), path);
    textures_[path] = texture;
    return texture;
}

bool FrameCache::addFrames(const std::string& file, const SpriteSheet& sheet,
                           const std::shared_ptr<Texture>& texture) {
    std::vector<std::string>& names = sheets_[file];
    for (const SheetFrame& entry : sheet.frames) {
        auto frame = SpriteFrame::create(entry.name, texture, entry.rect, entry.rotated,
                                         entry.offset, entry.originalSize);
        if (!fitsIn(frame->textureRegion(), *texture)) {
            report("sheet '" + file + "': frame '" + entry.name + "' " +
                   describe(frame->textureRegion()) + " lies outside its " +
                   std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
                   " texture; skipped");
            continue;
        }
        frames_[entry.name] = Entry{std::move(frame), file};
        names.push_back(entry.name);
    }
    return true;
}

void FrameCache::removeSheet(const std::string& file) {
    auto sheet = sheets_.find(file);
    if (sheet == sheets_.end()) return;
    for (const std::string& name : sheet->second) {
        auto entry = frames_.find(name);
        if (entry != frames_.end() && entry->second.sheet == file) frames_.erase(entry);
    }
    sheets_.erase(sheet);
}

std::shared_ptr<SpriteFrame> FrameCache::find(const std::string& name) {
    auto entry = frames_.find(name);
    if (entry != frames_.end()) return entry->second.frame;
    if (!isPictureName(name)) return nullptr;
    auto path = ResourceFiles::instance().resolve(name);
    auto texture = path ? loadShared(*path, nullptr) : nullptr;
    if (!texture) return nullptr;
    auto frame = SpriteFrame::wholeTexture(name, texture);
    frames_[name] = Entry{frame, {}};
    return frame;
}

void FrameCache::addFrame(std::shared_ptr<SpriteFrame> frame) {
    if (!frame) return;
    std::string name = frame->name();
    frames_[name] = Entry{std::move(frame), {}};
}

void FrameCache::clear() {
    frames_.clear();
    sheets_.clear();
    textures_.clear();
}

std::vector<std::string> FrameCache::loadedSheets() const {
    std::vector<std::string> names;
    for (const auto& [name, frames] : sheets_) names.push_back(name);
    return names;
}

}  // namespace engine
