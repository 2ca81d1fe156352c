// Reads a web link from the content pack.
#include "game/screens/PackLink.h"

#include <filesystem>

#include "engine/resources/resource_files.h"

namespace {

std::string firstLineTrimmed(const std::string& text) {
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    const size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    const size_t end = line.find_last_not_of(" \t");
    return line.substr(begin, end - begin + 1);
}

}  // namespace

std::string packLink(const std::string& settingFile, const std::string& defaultPage) {
    const auto& files = engine::ResourceFiles::instance();
    if (auto setting = files.readText(settingFile)) {
        std::string link = firstLineTrimmed(*setting);
        if (!link.empty()) return link;
    }
    std::filesystem::path page = std::filesystem::path(files.root()) / "res" / defaultPage;
    if (auto shipped = files.resolve(defaultPage)) page = *shipped;
    std::error_code error;
    const auto absolute = std::filesystem::absolute(page, error);
    return "file://" + (error ? page : absolute).lexically_normal().string();
}
