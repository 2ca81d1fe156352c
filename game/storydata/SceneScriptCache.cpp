// SceneScriptCache: looking a script up by its file's stamp, reading it when the stamp changed.
#include "game/storydata/SceneScriptCache.h"

#include <sys/stat.h>

#include <chrono>

#include "engine/resources/resource_files.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/SceneScript.h"

SceneScriptCache& SceneScriptCache::instance() {
    static SceneScriptCache cache;
    return cache;
}

void SceneScriptCache::clear() {
    entries_.clear();
    fileReads_ = 0;
}

// The stamp is written only after stat succeeds, so a failed call leaves it as it was.
bool SceneScriptCache::stampOf(const std::string& path, FileStamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    stamp.path = path;
    stamp.size = static_cast<int64_t>(info.st_size);
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
    return true;
}

std::shared_ptr<const CsvParser> SceneScriptCache::open(std::string_view sceneId) {
    const std::string file = sceneScriptFile(sceneId);
    if (file.empty()) return nullptr;
    // Resolved at every look-up: a script that appears earlier in the search paths wins.
    const auto path = engine::ResourceFiles::instance().resolve(file);
    FileStamp stamp;
    if (!path || !stampOf(*path, stamp)) return nullptr;

    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // One entry at most exists per path, since a stale one is erased before read() adds its
        // successor; the search can therefore end at the first match.
        if (it->stamp.path != stamp.path) continue;
        if (it->settled && it->stamp == stamp) {
            // Splicing relinks the entry at the front without copying it, which keeps the list in
            // order of use for the eviction in read().
            entries_.splice(entries_.begin(), entries_, it);
            return it->table;
        }
        // Callers that still hold the old table keep it through their shared pointer. The iterator
        // is dead after the erase, so the loop must be left at once.
        entries_.erase(it);
        break;
    }
    // The stamp was taken before the text is read, so a write that slips in between shows up as a
    // different stamp at the next look-up.
    return read(*path, stamp);
}

std::shared_ptr<const CsvParser> SceneScriptCache::read(const std::string& path,
                                                        const FileStamp& stamp) {
    using Clock = std::chrono::system_clock;
    const auto readAt = Clock::now();
    auto text = engine::ResourceFiles::readResolved(path);
    // Counted before the result is tested, so a failed read counts too.
    ++fileReads_;
    if (!text) return nullptr;
    // Text mode, as every data file is read: the text ends at the first zero byte.
    if (const size_t zero = text->find('\0'); zero != std::string::npos) text->resize(zero);
    auto table = std::make_shared<CsvParser>(",");
    if (!table->appendText(std::move(*text), "\n")) return nullptr;

    const auto modified = Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(stamp.modifiedSeconds) +
        std::chrono::nanoseconds(stamp.modifiedNanoseconds)));
    Entry entry;
    entry.stamp = stamp;
    // With a file modified at 10.0 s, a read at 11.5 s gives 12.0 < 11.5 and stays unsettled,
    // while one at 12.5 s settles. A modification time in the future stays unsettled as well.
    entry.settled = modified + std::chrono::seconds(kSettleSeconds) < readAt;
    entry.table = table;
    entries_.push_front(std::move(entry));
    if (entries_.size() > kCapacity) entries_.pop_back();
    return table;
}
