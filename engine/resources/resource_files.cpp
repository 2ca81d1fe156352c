// Resolution of resource names under the root and whole-file reads.
#include "engine/resources/resource_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Turns a resource name into a canonical path that must be a regular file under the root, then
// reads that file whole. Text reads go through binary reads, which resolve the name first: a
// rename is applied, the search paths are tried in order, and the root comes last. Each candidate
// is made canonical before it is compared with the root, so the comparison sees real locations and
// not spellings. The root, search paths and renames are shared state that later lookups use as
// they then stand.
std::string canonicalOrEmpty(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::canonical(path, ec);
    return ec ? std::string() : canonical.string();
}

// True when `path` (canonical) is `root` (canonical) or lies below it.
bool isWithin(const std::string& path, const std::string& root) {
    if (path.compare(0, root.size(), root) != 0) return false;
    // The character after the prefix must end a folder name: with root "/data/res", "/data/res2/a"
    // shares the prefix but has '2' there and is refused. Root "/" already ends in its slash, so
    // it needs its own case.
    return path.size() == root.size() || path[root.size()] == '/' || root == "/";
}

// Names are relative, non-empty and free of zero bytes; everything else is refused before
// the file system is asked.
bool isAcceptableName(const std::string& name) {
    // ".." segments pass here; inside() catches them once the path is canonical.
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    return !fs::path(name).is_absolute() && name.front() != '/';
}

}  // namespace

ResourceFiles& ResourceFiles::instance() {
    static ResourceFiles files;
    return files;
}

void ResourceFiles::setRoot(const std::string& directory) {
    root_ = directory;
    canonicalRoot_ = canonicalOrEmpty(directory);
}

const std::string& ResourceFiles::root() const {
    return root_;
}

void ResourceFiles::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
}

const std::vector<std::string>& ResourceFiles::searchPaths() const {
    return searchPaths_;
}

std::optional<std::string> ResourceFiles::inside(const std::string& directory,
                                                 const std::string& name) const {
    // With no stored canonical root, as before setRoot or when the folder did not exist then, it
    // is worked out anew on each call, so a root created later is still found.
    std::string root = canonicalRoot_.empty() ? canonicalOrEmpty(root_) : canonicalRoot_;
    if (root.empty() || !isAcceptableName(name)) return std::nullopt;
    // The canonical form follows every symbolic link, so a link leading out of the root shows
    // up as a path outside it.
    std::string full = canonicalOrEmpty(fs::path(directory) / name);
    // A missing file has no canonical form, so it ends here as an empty string.
    if (full.empty() || !isWithin(full, root)) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
    return full;
}

bool ResourceFiles::holdsFile(const std::string& path) const {
    if (path.empty() || path.find('\0') != std::string::npos || !fs::path(path).is_absolute())
        return false;
    std::string root = canonicalRoot_.empty() ? canonicalOrEmpty(root_) : canonicalRoot_;
    std::string full = canonicalOrEmpty(path);
    std::error_code ec;
    return !root.empty() && !full.empty() && isWithin(full, root) && fs::is_regular_file(full, ec);
}

void ResourceFiles::setRenames(std::unordered_map<std::string, std::string> renames) {
    renames_ = std::move(renames);
}

std::optional<std::string> ResourceFiles::resolve(const std::string& asked) const {
    auto renamed = renames_.find(asked);
    // One step only: with a->b and b->c, asking for a looks up b.
    const std::string& name = renamed == renames_.end() ? asked : renamed->second;
    if (!isAcceptableName(name)) return std::nullopt;
    for (const std::string& entry : searchPaths_) {
        fs::path directory =
            fs::path(entry).is_absolute() ? fs::path(entry) : fs::path(root_) / entry;
        // Absolute search paths get no exemption: a hit must still lie under the root.
        if (auto found = inside(directory.string(), name)) return found;
    }
    return inside(root_, name);
}

std::optional<std::string> ResourceFiles::resolveBeside(const std::string& sibling,
                                                        const std::string& name) const {
    return inside(fs::path(sibling).parent_path().string(), name);
}

std::optional<std::string> ResourceFiles::readResolved(const std::string& path) {
    // One read into a buffer sized from the file: scene scripts are read whole at every step.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string bytes;
    char chunk[1 << 16];
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        // The size only reserves memory; the read loop decides the length, so a failed seek or a
        // file that changes size does no harm.
        if (size > 0) bytes.reserve(static_cast<size_t>(size));
        std::rewind(file);
    }
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // A read error discards the bytes already gathered, so callers never get a partial file.
    if (failed) return std::nullopt;
    return bytes;
}

size_t ResourceFiles::readCount(const std::string& name) const {
    auto found = reads_.find(name);
    return found == reads_.end() ? 0 : found->second;
}

std::optional<std::string> ResourceFiles::readBinary(const std::string& name) const {
    // Counted under the name asked for, before renaming and resolving, so misses count too.
    ++reads_[name];
    auto path = resolve(name);
    if (!path) return std::nullopt;
    return readResolved(*path);
}

std::optional<std::string> ResourceFiles::readText(const std::string& name) const {
    auto bytes = readBinary(name);
    if (bytes)
        bytes->resize(bytes->find('\0') == std::string::npos ? bytes->size() : bytes->find('\0'));
    return bytes;
}

}  // namespace engine
