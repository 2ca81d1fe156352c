// The frame cache: sheets in, named frames out.
#include "engine/resources/frame_cache.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/resources/resource_files.h"
#include "engine/resources/sprite_sheet.h"

namespace engine {

namespace {

// The extension is compared in lower case, so "Hero.PNG" counts as a picture. The cast to unsigned
// char is needed because tolower is undefined for negative values, which bytes above 127 can be.
bool isPictureName(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// The sheet's own name with ".png" in place of its extension, for sheets that name no texture.
std::string defaultTextureName(const std::string& file) {
    // Any directory is dropped too: "ui/menu.plist" gives "menu.png", which loadSheetTexture then
    // looks for beside the sheet first.
    return std::filesystem::path(file).replace_extension(".png").filename().string();
}

// The far edges may touch the texture's own: at width 100, x = 90 with width 10 fits and x = 91
// does not. Empty regions pass if they start within the texture.
bool fitsIn(PixelRect region, const Texture& texture) {
    return region.x >= 0 && region.y >= 0 && region.width >= 0 && region.height >= 0 &&
           region.x + region.width <= texture.width() &&
           region.y + region.height <= texture.height();
}

std::string describe(PixelRect r) {
    return "{{" + std::to_string(r.x) + "," + std::to_string(r.y) + "},{" +
           std::to_string(r.width) + "," + std::to_string(r.height) + "}}";
}

// Enough of a picture file for its header (a JPEG's size may lie after large metadata blocks).
constexpr size_t kHeadBytes = 64 * 1024;
// Kept sheets that cost no decoded bytes are bounded by number.
constexpr size_t kMaxKeptSheets = 64;

void append(std::vector<Texture*>& to, const std::vector<Texture*>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The pixels a frame takes up in the sheet's picture. A rotated frame lies on its side there, so
// its sides swap: a 30x50 rect marked rotated covers 50x30 pixels from the same corner.
PixelRect regionOf(const SheetFrame& frame) {
    if (!frame.rotated) return frame.rect;
    return PixelRect{frame.rect.x, frame.rect.y, frame.rect.height, frame.rect.width};
}

// Reads at most `most` bytes from the start of the file. A shorter file is no failure, it just
// gives fewer bytes; nullopt means that it could not be opened or that reading it failed.
std::optional<std::string> readHead(const std::string& path, size_t most) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string bytes(most, '\0');
    const size_t got = std::fread(bytes.data(), 1, most, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    // The length must be the count really read: loadShared takes a full-length result as the sign
    // that the file may go on.
    bytes.resize(got);
    return bytes;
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
    // Without the cast, bytes of UTF-8 letters would be negative where char is signed, and would
    // be blanked as control characters.
    for (char c : line) clean.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
    if (clean.size() > 400) clean = clean.substr(0, 400) + "...";
    if (sink_) {
        sink_(clean);
    } else {
        std::fputs(clean.c_str(), stderr);
        std::fputc('\n', stderr);
    }
}

namespace {

// Size and nanosecond time stamp of a file, to tell a kept sheet from a changed file.
std::string fileStamp(const std::string& path) {
    // The error_code overloads keep a vanished or unreadable file from throwing; it gets an empty
    // stamp instead.
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return {};
    auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return {};
    return std::to_string(size) + "@" + std::to_string(time.time_since_epoch().count());
}

}  // namespace

// Reads and parses a sheet without adding its frames. Nullopt means that the file was not found or
// not readable as a sheet; a sheet whose texture failed still comes back, with a null texture, so
// callers must test for that as well. The resolved path and the stamp are stored for takeKept,
// which compares them later.
std::optional<FrameCache::ReadSheet> FrameCache::readSheet(const std::string& file,
                                                           bool reportMissing) {
    const ResourceFiles& files = ResourceFiles::instance();
    auto path = files.resolve(file);
    auto text = path ? ResourceFiles::readResolved(*path) : std::nullopt;
    if (!text) {
        if (reportMissing) report("sheet '" + file + "' not found");
        return std::nullopt;
    }
    ReadSheet read;
    read.file = file;
    read.path = *path;
    read.stamp = fileStamp(*path);
    read.sheet = parseSpriteSheet(*text);
    for (const std::string& problem : read.sheet.problems)
        report("sheet '" + file + "': " + problem);
    if (!read.sheet.readable) return std::nullopt;
    read.texture = loadSheetTexture(file, *path, read.sheet.textureName);
    // Cutting needs the texture's size to check the regions, so it waits until there is a texture.
    if (read.texture) read.parts = cutIntoParts(read);
    return read;
}

// The result either has one entry per frame, in the order of the frames, or is empty, which means
// that the frames draw from the whole texture. addFrames and prepareSheets rely on this when they
// index parts by frame number.
std::vector<FrameCache::FramePart> FrameCache::cutIntoParts(const ReadSheet& read) {
    const std::vector<SheetFrame>& frames = read.sheet.frames;
    // A lone frame gains nothing from a part of its own and uses the whole texture.
    if (frames.size() < 2) return {};
    // Each frame is a part of its own (frames naming the same pixels share one): a screen that
    // draws a few frames of the sheet holds only those.
    std::vector<PixelRect> parts;
    std::vector<size_t> partOf(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const PixelRect region = regionOf(frames[i]);
        // One frame outside the picture gives up the parts for the entire sheet. addFrames then
        // works on the whole texture and skips just the bad frame.
        if (!fitsIn(region, *read.texture)) return {};  // reported when the frames are added
        auto same = std::find(parts.begin(), parts.end(), region);
        // For a new region, find returns end, so this is already the index that the push below
        // will give it: with two parts so far, the third gets 2.
        partOf[i] = static_cast<size_t>(same - parts.begin());
        if (same == parts.end()) parts.push_back(region);
    }
    return partTextures(read, parts, partOf);
}

// Makes one deferred texture per distinct region, then hands them out frame by frame through
// `partOf`. Frames with the same pixels thus share a texture. The part's corner goes along,
// because addFrames must subtract it from the frame's rect.
std::vector<FrameCache::FramePart> FrameCache::partTextures(const ReadSheet& read,
                                                            const std::vector<PixelRect>& parts,
                                                            const std::vector<size_t>& partOf) {
    const std::vector<SheetFrame>& frames = read.sheet.frames;
    std::vector<std::shared_ptr<Texture>> textures;
    for (const PixelRect& part : parts) {
        textures.push_back(Texture::deferredPart(
            read.texture->filePath(), part,
            read.texture->name() + "#" + std::to_string(part.x) + "," + std::to_string(part.y)));
    }
    std::vector<FramePart> framed;
    for (size_t i = 0; i < frames.size(); ++i) {
        const PixelRect& part = parts[partOf[i]];
        framed.push_back(FramePart{textures[partOf[i]], part.x, part.y});
    }
    return framed;
}

// The distinct textures that the sheet draws from: its parts, or the whole texture when there are
// none. Sorting brings the repeats of shared parts together for unique, so that decodedBytes
// counts each texture once.
std::vector<Texture*> FrameCache::ReadSheet::pictures() const {
    std::vector<Texture*> all;
    for (const FramePart& part : parts) all.push_back(part.texture.get());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    if (all.empty() && texture) all.push_back(texture.get());
    return all;
}

bool FrameCache::ReadSheet::anyDecodedOrOnItsWay() const {
    for (Texture* picture : pictures())
        if (picture->isDecodedOrOnItsWay()) return true;
    return false;
}

size_t FrameCache::ReadSheet::decodedBytes() const {
    size_t bytes = 0;
    for (Texture* picture : pictures())
        if (picture->isDecodedOrOnItsWay()) bytes += picture->byteSize();
    return bytes;
}

// Tries the cheapest source first: a sheet already loaded, then a kept one, then the file.
// takeKept removes the sheet from the kept list, so it is owned in one place at a time.
bool FrameCache::addSheet(const std::string& file) {
    if (isSheetLoaded(file)) return true;
    std::optional<ReadSheet> read = takeKept(file);
    if (!read) read = readSheet(file, true);
    if (!read || !read->texture) return false;
    return addFrames(file, std::move(*read));
}

// The sheet's path stays empty, so removeSheet will not keep it: there is no file to compare it
// with later. No parts are cut either; its frames draw from the given texture.
bool FrameCache::addSheetData(const std::string& file, std::string_view plist,
                              std::shared_ptr<Texture> texture) {
    if (isSheetLoaded(file)) return true;
    ReadSheet read;
    read.file = file;
    read.sheet = parseSpriteSheet(plist);
    for (const std::string& problem : read.sheet.problems)
        report("sheet '" + file + "': " + problem);
    if (!read.sheet.readable) return false;
    if (!texture) {
        report("sheet '" + file + "': no texture; its frames are skipped");
        return false;
    }
    read.texture = std::move(texture);
    return addFrames(file, std::move(read));
}

std::shared_ptr<Texture> FrameCache::loadSheetTexture(const std::string& file,
                                                      const std::string& sheetPath,
                                                      const std::string& textureName) {
    const ResourceFiles& files = ResourceFiles::instance();
    std::string name = textureName.empty() ? defaultTextureName(file) : textureName;
    // A texture beside the sheet wins over one of the same name on the search paths.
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
    // The map holds weak references, so it does not keep a texture alive. A path not seen before
    // gets an empty entry here, whose lock gives null just like that of a texture already gone;
    // both are filled in below.
    if (auto live = textures_[path].lock()) return live;
    // Only the header is read now: the size decides where frames may lie, the pixels come later.
    auto head = readHead(path, kHeadBytes);
    if (!head) return nullptr;
    auto size = probePictureSize(*head, error);
    // Only a full head is worth a second try. A file of 40 KB was already read whole, so reading
    // it again would fail the same way.
    if (!size && head->size() == kHeadBytes) {  // a JPEG whose size lies further in
        head = ResourceFiles::readResolved(path);
        size = head ? probePictureSize(*head, error) : std::nullopt;
    }
    if (!size || !pictureSizeAllowed(*size, error)) return nullptr;
    auto texture = Texture::deferred(path, *size);
    textures_[path] = texture;
    return texture;
}

// Turns the parsed frames into named sprite frames and records the sheet as loaded, even if some
// frames had to be skipped. `texture` refers into `read`, so it may be used only until `read` is
// moved into sheets_ at the end.
bool FrameCache::addFrames(const std::string& file, ReadSheet read) {
    const std::shared_ptr<Texture>& texture = read.texture;
    // Takes back the mark that removeSheet set, in case these pictures come from a kept sheet or
    // are shared with a removed one.
    for (Texture* picture : read.pictures()) picture->setUnused(false);
    std::vector<std::string> names;
    for (size_t i = 0; i < read.sheet.frames.size(); ++i) {
        const SheetFrame& entry = read.sheet.frames[i];
        std::shared_ptr<Texture> picture = texture;
        PixelRect rect = entry.rect;
        if (!read.parts.empty()) {  // in its part's own texture
            picture = read.parts[i].texture;
            // From the picture's coordinates to the part's: a frame at (64, 32) whose part starts
            // at (64, 32) moves to (0, 0).
            rect.x -= read.parts[i].x;
            rect.y -= read.parts[i].y;
        }
        auto frame = SpriteFrame::create(entry.name, std::move(picture), rect, entry.rotated,
                                         entry.offset, entry.originalSize);
        if (!fitsIn(frame->textureRegion(), *frame->texture())) {
            report("sheet '" + file + "': frame '" + entry.name + "' " +
                   describe(frame->textureRegion()) + " lies outside its " +
                   std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
                   " texture; skipped");
            continue;
        }
        // A name already present is taken over, and the entry now belongs to this sheet.
        // removeSheet checks that owner before it erases.
        frames_[entry.name] = Entry{std::move(frame), file};
        names.push_back(entry.name);
    }
    sheets_[file] = LoadedSheet{std::move(read), std::move(names)};
    return true;
}

void FrameCache::removeSheet(const std::string& file) {
    auto sheet = sheets_.find(file);
    if (sheet == sheets_.end()) return;
    for (const std::string& name : sheet->second.frames) {
        auto entry = frames_.find(name);
        // A sheet added later may have taken over the name; its frame must stay.
        if (entry != frames_.end() && entry->second.sheet == file) frames_.erase(entry);
    }
    // Moved out before the erase destroys the entry, and erased before the scan below, so that the
    // sheet does not count as a holder of its own pictures.
    ReadSheet read = std::move(sheet->second.read);
    sheets_.erase(sheet);
    // Its pictures' uploads go once they are not drawn, unless another loaded sheet holds them
    // (sheets of one picture file share its texture).
    std::vector<Texture*> held;
    for (const auto& [other, loaded] : sheets_)
        if (loaded.read.texture == read.texture) append(held, loaded.read.pictures());
    std::sort(held.begin(), held.end());
    for (Texture* picture : read.pictures())
        if (!std::binary_search(held.begin(), held.end(), picture)) picture->setUnused(true);
    // Kept only when adding it again would cost a decode; a sheet never drawn costs only its read.
    if (!read.path.empty() && read.texture && read.anyDecodedOrOnItsWay()) {
        read.bytes = read.decodedBytes();
        keep(std::move(read));
    }
}

// --- kept sheets ------------------------------------------------------------------------------

void FrameCache::keep(ReadSheet read) {
    // An older copy of the same sheet goes first, along with its bytes, so a file is in the list
    // once and keptBytes_ stays the sum over the list.
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->file == read.file) {
            keptBytes_ -= it->bytes;
            kept_.erase(it);
            break;
        }
    }
    keptBytes_ += read.bytes;
    kept_.push_front(std::move(read));
    trimKept();
}

// New sheets enter at the front, so the oldest go first. With a budget of 100 and sheets of 40, 30
// and 50 bytes from newest to oldest, the 50 goes and 70 remain. A sheet larger than the budget by
// itself is dropped as well, even if it was just added.
void FrameCache::trimKept() {
    while (!kept_.empty() && (keptBytes_ > keptBudget_ || kept_.size() > kMaxKeptSheets)) {
        keptBytes_ -= kept_.back().bytes;
        kept_.pop_back();
    }
}

std::optional<FrameCache::ReadSheet> FrameCache::takeKept(const std::string& file) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->file != file) continue;
        ReadSheet read = std::move(*it);
        keptBytes_ -= read.bytes;
        kept_.erase(it);
        // The same file as when it was read: the search paths may have changed, or the file.
        auto path = ResourceFiles::instance().resolve(file);
        // A mismatch still leaves the sheet out of the list, so the outdated copy is gone and the
        // caller reads the file afresh.
        if (!path || *path != read.path || fileStamp(*path) != read.stamp) return std::nullopt;
        read.bytes = 0;
        return read;
    }
    return std::nullopt;
}

// Does not look at the file, so takeKept may still refuse a sheet that this reports as kept.
bool FrameCache::isSheetKept(const std::string& file) const {
    for (const ReadSheet& read : kept_)
        if (read.file == file) return true;
    return false;
}

void FrameCache::setKeptSheetBudget(size_t bytes) {
    keptBudget_ = bytes;
    trimKept();
}

void FrameCache::prefetchSheet(const std::string& file, bool first) {
    auto sheet = sheets_.find(file);
    if (sheet != sheets_.end()) Texture::prefetchTogether(sheet->second.read.pictures(), first);
}

// Does nothing for a sheet that is not loaded, so it has to come after addSheet.
void FrameCache::keepSheetResident(const std::string& file) {
    auto sheet = sheets_.find(file);
    if (sheet == sheets_.end()) return;
    for (Texture* picture : sheet->second.read.pictures()) picture->setResident(true);
}

// Names without a frame are passed over; unlike find, this loads no picture file by its name.
void FrameCache::prefetchFrames(const std::vector<std::string>& names, bool first) {
    std::vector<Texture*> pictures;
    for (const std::string& name : names) {
        auto entry = frames_.find(name);
        if (entry != frames_.end() && entry->second.frame->texture())
            pictures.push_back(entry->second.frame->texture().get());
    }
    Texture::prefetchTogether(pictures, first);
}

// The order matters: a new round starts, the named frames' textures are marked, the pixels of the
// others are let go, and only then is decoding asked for. Letting go before marking would treat
// the wanted pictures as unwanted.
void FrameCache::wantOnlyFrames(const std::vector<std::string>& names,
                                const std::vector<std::string>& withTheirSheets) {
    Texture::startWantedRound();
    std::vector<Texture*> decoded;
    std::vector<std::string> sheets;
    for (const auto* list : {&names, &withTheirSheets}) {
        for (const std::string& name : *list) {
            auto entry = frames_.find(name);
            if (entry == frames_.end() || !entry->second.frame->texture()) continue;
            entry->second.frame->texture()->markWanted();
            decoded.push_back(entry->second.frame->texture().get());
            // The list's address tells which of the two is being walked. Frames added singly have
            // no sheet to bring along.
            if (list == &withTheirSheets && !entry->second.sheet.empty())
                sheets.push_back(entry->second.sheet);
        }
    }
    letGoOfUnwantedPixels();
    // The other frames of the sheets of `withTheirSheets` are decoded in the same pass,
    // unwanted, so they go at the next round unless drawn.
    std::sort(sheets.begin(), sheets.end());
    sheets.erase(std::unique(sheets.begin(), sheets.end()), sheets.end());
    for (const std::string& file : sheets)
        if (auto sheet = sheets_.find(file); sheet != sheets_.end())
            append(decoded, sheet->second.read.pictures());
    Texture::prefetchTogether(decoded, false, false);
}

void FrameCache::letGoOfUnwantedPixels() {
    for (auto& [file, sheet] : sheets_)
        for (Texture* picture : sheet.read.pictures()) picture->letGoOfPixels();
    for (ReadSheet& read : kept_) {
        bool changed = false;
        // The call stands before the ||, otherwise the first picture that let go would keep the
        // rest from being asked.
        for (Texture* picture : read.pictures()) changed = picture->letGoOfPixels() || changed;
        if (!changed) continue;
        // The old share leaves the total before the new one enters, so that a later removal
        // subtracts exactly what was counted.
        keptBytes_ -= read.bytes;
        read.bytes = read.decodedBytes();
        keptBytes_ += read.bytes;
    }
}

// Readies sheets ahead of use without adding their frames: each is read, the pictures of those of
// its frames named in `frames` start decoding, and it goes to the kept list, where addSheet finds
// it. A missing file is not reported here; addSheet does that when the sheet is really needed.
void FrameCache::prepareSheets(const std::vector<std::string>& files,
                               const std::vector<std::string>& frames) {
    for (const std::string& file : files) {
        if (isSheetLoaded(file)) continue;
        std::optional<ReadSheet> read = takeKept(file);
        if (!read) read = readSheet(file, false);
        if (!read || !read->texture) continue;
        std::vector<Texture*> wanted;
        for (size_t i = 0; i < read->sheet.frames.size(); ++i) {
            if (std::find(frames.begin(), frames.end(), read->sheet.frames[i].name) == frames.end())
                continue;
            wanted.push_back(read->parts.empty() ? read->texture.get()
                                                 : read->parts[i].texture.get());
        }
        Texture::prefetchTogether(wanted, true);
        // Counted after the prefetch, so that pictures on their way weigh on the budget too.
        read->bytes = read->decodedBytes();
        keep(std::move(*read));
    }
}

// Looks among the known frames first, then takes the name as a picture file and makes a frame of
// the whole picture. That frame is stored without a sheet, so removeSheet leaves it alone and the
// next call finds it at once. A failure gives null and is not reported.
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
    // The name is copied first, because the frame is moved away in the assignment below.
    std::string name = frame->name();
    frames_[name] = Entry{std::move(frame), {}};
}

// Frames and textures still held elsewhere live on through their shared pointers, but they are
// forgotten here: loading the same picture again makes a new texture.
void FrameCache::clear() {
    frames_.clear();
    sheets_.clear();
    textures_.clear();
    kept_.clear();
    keptBytes_ = 0;
}

std::vector<std::string> FrameCache::loadedSheets() const {
    std::vector<std::string> names;
    for (const auto& [name, frames] : sheets_) names.push_back(name);
    return names;
}

}  // namespace engine
