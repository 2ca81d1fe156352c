// A scratch folder for one test, removed again afterwards, and a few helpers to fill it.
#pragma once

#include <stdlib.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <string>

namespace hbtest {

class TempTree {
  public:
    TempTree() {
        // mkdtemp makes a folder no other process can be handed, however the tests are run.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hb_resources_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::filesystem::filesystem_error(
            "no scratch folder", pattern, std::error_code(errno, std::generic_category()));
        path_ = pattern;
    }
    ~TempTree() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

    // Writes `bytes` to the relative path `name`, making folders on the way.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

  private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace hbtest
