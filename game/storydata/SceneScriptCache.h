// SceneScriptCache: the tables of the scene scripts read lately, reused while their files stay as
// they were. The story player looks its script up at every step; an unchanged file gives the
// table read before, a changed one (an author editing the script while playing) is read again,
// so a step always shows what a fresh read of the file would give.
//
// A file counts as unchanged while its resolved path, size, identity (device and inode) and
// modification time to the nanosecond all match those of the read. File systems stamp times at a
// coarse clock, so two writes close together may carry the same time: a file whose time stamp
// lies within kSettleSeconds of the moment it was read is not trusted and is read again at each
// look-up until it has settled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <string_view>

class CsvParser;

class SceneScriptCache {
  public:
    static constexpr size_t kCapacity = 4;     // scripts kept (a scene, its branches, its parent)
    static constexpr long kSettleSeconds = 2;  // covers time stamps as coarse as two seconds

    static SceneScriptCache& instance();

    // The table of the scene's script (read with "," between cells and a line feed between
    // rows); null when the id names no script or the file is missing or unreadable. The table
    // stays valid while the caller holds it, also after a later look-up reads the file again.
    std::shared_ptr<const CsvParser> open(std::string_view sceneId);

    void clear();
    // How many times a script file was read since the start (or the last clear).
    uint64_t fileReads() const { return fileReads_; }

  private:
    struct FileStamp {
        std::string path;
        int64_t size = 0;
        uint64_t device = 0, inode = 0;
        int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        FileStamp stamp;
        bool settled = false;  // the time stamp was old enough to be trusted when read
        std::shared_ptr<const CsvParser> table;
    };

    static bool stampOf(const std::string& path, FileStamp& stamp);
    std::shared_ptr<const CsvParser> read(const std::string& path, const FileStamp& stamp);

    std::list<Entry> entries_;  // most recently used first
    uint64_t fileReads_ = 0;
};
