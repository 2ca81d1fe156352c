// Resource files: an ordered list of search paths under one resource root, name resolution and
// whole-file reads. Names come from data files and from the persistent store, so a name that is
// absolute, or that would leave the root (".." segments, symbolic links pointing outside), is
// refused and reads as not found. Names are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ResourceFiles {
  public:
    static ResourceFiles& instance();

    // The directory every search path and every name must stay inside.
    void setRoot(const std::string& directory);
    const std::string& root() const;

    // Replaces the search-path list; relative entries are taken under the root. The root
    // itself is always searched last.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& searchPaths() const;

    // Names that stand for others: a name found here is looked up as the name it maps to (a
    // content pack's own file for a name the program asks for). Replaces the earlier list.
    void setRenames(std::unordered_map<std::string, std::string> renames);
    const std::unordered_map<std::string, std::string>& renames() const { return renames_; }

    // Full path of the first search path holding `name` (or the name it is renamed to), or
    // nullopt (missing or refused).
    std::optional<std::string> resolve(const std::string& name) const;
    bool exists(const std::string& name) const { return resolve(name).has_value(); }
    // Full path of `name` taken in the folder of the already resolved file `sibling`, under the
    // same rules; nullopt when it is not there.
    std::optional<std::string> resolveBeside(const std::string& sibling,
                                             const std::string& name) const;

    // Whole file. Text mode stops at the first zero byte. Missing or unreadable: nullopt.
    std::optional<std::string> readText(const std::string& name) const;
    std::optional<std::string> readBinary(const std::string& name) const;
    // Whether `path` (absolute) names an existing file inside the root, after every symbolic
    // link and ".." is followed.
    bool holdsFile(const std::string& path) const;
    // Reads a file already resolved to a full path (no further checks).
    static std::optional<std::string> readResolved(const std::string& path);

    // How many times a named file has been read whole (found or not): lets tests and tools see
    // that a screen reads each of its tables once.
    size_t readCount(const std::string& name) const;

  private:
    std::optional<std::string> inside(const std::string& directory, const std::string& name) const;

    std::string root_ = ".";
    std::string canonicalRoot_;  // empty when the root does not exist
    std::vector<std::string> searchPaths_;
    std::unordered_map<std::string, std::string> renames_;
    mutable std::unordered_map<std::string, size_t> reads_;
};

}  // namespace engine
