// Reads a web link from the content pack.
#include "game/screens/PackLink.h"

#include <filesystem>
#include <string_view>

#include "engine/resources/resource_files.h"

namespace {

std::string firstLineTrimmed(const std::string& text) {
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    const size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    const size_t end = line.find_last_not_of(" \t");
    return line.substr(begin, end - begin + 1);
}

// A path as the path of a file link: bytes other than letters, digits and "/-._~" written as
// %XX, so spaces and percent signs in folder names survive the browser's decoding.
std::string fileLinkTo(const std::string& path) {
    static const char* digits = "0123456789ABCDEF";
    std::string link = "file://";
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') ||
                           std::string_view("/-._~").find(c) != std::string_view::npos;
        if (plain) {
            link += static_cast<char>(c);
        } else {
            link += '%';
            link += digits[c >> 4];
            link += digits[c & 15];
        }
    }
    return link;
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
    return fileLinkTo((error ? page : absolute).lexically_normal().string());
}
