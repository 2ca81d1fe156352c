// The words table: read when first asked for and again whenever the file changes.
#include "game/base/GameWords.h"

#include <filesystem>
#include <map>
#include <optional>

#include "engine/resources/resource_files.h"
#include "game/storydata/CsvParser.h"

namespace game_words {
namespace {

// What the table was read from: a different file, or the same file changed, is read again.
struct Source {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    bool operator==(const Source&) const = default;
};

std::optional<Source> currentSource() {
    std::optional<std::string> path = engine::ResourceFiles::instance().resolve(kFile);
    if (!path) return std::nullopt;
    std::error_code ec;
    Source source{*path, std::filesystem::file_size(*path, ec), {}};
    if (ec) return std::nullopt;
    source.modified = std::filesystem::last_write_time(*path, ec);
    if (ec) return std::nullopt;
    return source;
}

// A row's last cell keeps the carriage return of a table saved with CRLF line ends.
std::string withoutCarriageReturn(std::string_view cell) {
    if (!cell.empty() && cell.back() == '\r') cell.remove_suffix(1);
    return std::string(cell);
}

std::map<std::string, std::string, std::less<>> readTable() {
    std::map<std::string, std::string, std::less<>> words;
    CsvParser table(",");
    if (!table.openFile(kFile, "\n")) return words;
    for (uint32_t r = 1; r < table.rowCount(); ++r) {
        std::string game = withoutCarriageReturn(table.getData(r, 0));
        std::string pack = withoutCarriageReturn(table.getData(r, 1));
        // An empty text would leave a button or a dialog blank; the game's own stands instead.
        if (game.empty() || pack.empty()) continue;
        words.emplace(std::move(game), std::move(pack));  // the first row of a text holds
    }
    return words;
}

}  // namespace

std::string word(std::string_view text) {
    static std::optional<Source> readFrom;
    static bool read = false;
    static std::map<std::string, std::string, std::less<>> words;
    std::optional<Source> source = currentSource();
    if (!read || source != readFrom) {
        words = source ? readTable() : decltype(words){};
        readFrom = source;
        read = true;
    }
    auto it = words.find(text);
    return it == words.end() ? std::string(text) : it->second;
}

}  // namespace game_words
