// CSV reading speed: CsvParser building its whole table, against two references on the same
// bytes: a memchr scan counting line feeds (about as fast as memory can be read) and libcsv
// splitting the text with call-backs that do nothing (a common C CSV reader).
//
// The data is generated here from a fixed seed: a 100 MB script-like file (18 columns, mostly
// short Japanese cells, many empty, a few quoted cells holding commas, line feeds and doubled
// quotes), the same with every text cell quoted (about 12 quote characters per KB), scene scripts
// of 2,000 and 20,000 rows, and one 10 MB quoted cell spanning 200,000 lines (the case a quote
// count over the whole candidate row at every line feed makes slow). The scene scripts are also
// read through openFile from a temporary resource folder.
#include <benchmark/benchmark.h>
#include <csv.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/resources/resource_files.h"
#include "game/storydata/CsvParser.h"

namespace {

constexpr const char* kWords[] = {
    "おはよう",   "ユリ",   "時計塔", "そうだね",     "え？", "「待って」", "ヒカル",   "誰",
    "ありがとう", "今日は", "雨",     "鐘の音が鳴る", "……",   "行こう",     "知らない", "ルリカ"};
constexpr const char* kNames[] = {"ヒカル", "ユリ", "ルリカ", "サヤカ", "イオリ", "ナツミ"};

// How the text cells of a generated script are written. Light: about one in thirty quoted (one
// quote character per 400 bytes). Quote-heavy: every text cell quoted, as a spreadsheet saving
// text with punctuation writes them, one in four holding a comma, one in eight a line feed and one
// in five a doubled quote pair (about 12 quote characters per KB).
enum class Quotes { Light, Heavy };

class ScriptWriter {
  public:
    explicit ScriptWriter(unsigned seed, Quotes quotes = Quotes::Light)
        : random_(seed), quotes_(quotes) {}

    std::string rows(size_t count) {
        std::string text = header();
        for (size_t i = 1; i <= count; ++i) appendRow(text, i);
        return text;
    }
    std::string bytes(size_t size) {
        std::string text = header();
        for (size_t i = 1; text.size() < size; ++i) appendRow(text, i);
        return text;
    }

  private:
    static std::string header() {
        return "sceneId,name,text,actionId,conditionId,memo,sil1,sil2,bgm,se,memo2,image,memo3,"
               "choice1,choice2,file1,file2,word\n";
    }
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::string words(int most) {
        std::string out;
        for (int n = 1 + roll(most); n > 0; --n) out += kWords[roll(std::size(kWords))];
        return out;
    }
    std::string maybe(int percent, const std::string& value) {
        return roll(100) < percent ? value : std::string();
    }
    std::string text() {
        if (quotes_ == Quotes::Heavy) return heavyText();
        if (roll(100) >= 3) return words(6);
        // A quoted cell with a comma, a line feed and doubled quotes.
        std::string cell = "\"";
        cell += words(3);
        cell += ",\n\"\"";
        cell += words(2);
        cell += "\"\"";
        cell += words(2);
        cell += '"';
        return cell;
    }

    std::string heavyText() {
        std::string cell = "\"";
        cell += words(36);  // a story line of up to about 100 letters
        if (roll(4) == 0) cell += "、でも," + words(2);
        if (roll(8) == 0) cell += "\n" + words(2);
        if (roll(5) == 0) cell += "\"\"" + words(1) + "\"\"";
        cell += '"';
        return cell;
    }

    void appendRow(std::string& out, size_t step) {
        const std::string cells[18] = {
            std::to_string(step),
            maybe(60, kNames[roll(std::size(kNames))]),
            text(),
            std::to_string(roll(28)),
            std::to_string(1 + roll(3)),
            "",
            maybe(30, std::to_string(1 + roll(10))),
            maybe(10, std::to_string(1 + roll(10))),
            maybe(5, "bgm_clock_tower"),
            maybe(5, "se_bell"),
            "",
            maybe(40, "bg_room_" + std::to_string(roll(40))),
            "",
            maybe(2, words(2)),
            maybe(2, words(2)),
            maybe(2, "2A"),
            maybe(2, "2B"),
            maybe(3, kWords[roll(std::size(kWords))]),
        };
        for (size_t c = 0; c < 18; ++c) {
            out += cells[c];
            out += c + 1 < 18 ? ',' : '\n';
        }
    }

    std::mt19937 random_;
    Quotes quotes_;
};

const std::string& script100MB() {
    static const std::string text = ScriptWriter(1).bytes(100u << 20);
    return text;
}
const std::string& script100MBQuoteHeavy() {
    static const std::string text = ScriptWriter(4, Quotes::Heavy).bytes(100u << 20);
    return text;
}
const std::string& scene(size_t rows) {
    static const std::string small = ScriptWriter(2).rows(2000);
    static const std::string large = ScriptWriter(3).rows(20000);
    return rows == 2000 ? small : large;
}
const std::string& longQuotedCell() {
    static const std::string text = [] {
        std::string cell;
        while (cell.size() < (10u << 20)) cell += "鐘の音が \"\"鳴る\"\", 聞こえる\n";
        std::string row = "1,\"";
        row += cell;
        row += "\",8\n";
        return row;
    }();
    return text;
}

// A resource folder holding the two scene scripts, removed when the program ends.
class SceneFolder {
  public:
    SceneFolder() {
        root_ =
            std::filesystem::temp_directory_path() / ("hb_bench_csv_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "data");
        for (size_t rows : {2000, 20000}) {
            std::ofstream(root_ / "data" / fileName(rows), std::ios::binary) << scene(rows);
        }
        engine::ResourceFiles::instance().setRoot(root_.string());
        engine::ResourceFiles::instance().setSearchPaths({});
    }
    ~SceneFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    static std::string fileName(size_t rows) { return "scene" + std::to_string(rows) + ".csv"; }
    static std::string resourceName(size_t rows) { return "data/" + fileName(rows); }

  private:
    std::filesystem::path root_;
};

void countLineFeeds(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        size_t lines = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p)))) {
            ++lines;
            ++p;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    const auto quotes = static_cast<double>(std::count(text.begin(), text.end(), '"'));
    state.counters["quotes_per_KB"] = quotes * 1024 / static_cast<double>(text.size());
}

void ignoreCell(void*, size_t, void*) {}
void ignoreRow(int, void*) {}

void libcsvSplit(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        csv_parser parser;
        csv_init(&parser, 0);
        size_t done = csv_parse(&parser, text.data(), text.size(), ignoreCell, ignoreRow, nullptr);
        csv_fini(&parser, ignoreCell, ignoreRow, nullptr);
        csv_free(&parser);
        if (done != text.size()) state.SkipWithError("libcsv stopped early");
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// The whole table, built from a copy of the text (the parser owns its bytes, as after a file
// read); the copy and the parser's destruction are not timed.
void parserTable(benchmark::State& state, const std::string& text) {
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto parser = std::make_unique<CsvParser>(",");
        std::string copy = text;
        state.ResumeTiming();
        parser->appendText(std::move(copy), "\n");
        benchmark::DoNotOptimize(parser->getData(1, 2).data());
        state.PauseTiming();
        rows = parser->rowCount();
        parser.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(state.iterations() * text.size());
}

// A full read of a scene script file into a table, as the story player does on every step.
void parserOpenFile(benchmark::State& state, size_t sceneRows) {
    static SceneFolder folder;
    std::string name = SceneFolder::resourceName(sceneRows);
    for (auto _ : state) {
        CsvParser parser(",");
        if (!parser.openFile(name, "\n")) state.SkipWithError("scene file missing");
        benchmark::DoNotOptimize(parser.getData(1, 2).data());
    }
    state.SetBytesProcessed(state.iterations() * scene(sceneRows).size());
}

BENCHMARK_CAPTURE(countLineFeeds, script_100MB, script100MB())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libcsvSplit, script_100MB, script100MB())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parserTable, script_100MB, script100MB())->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(countLineFeeds, script_100MB_quote_heavy, script100MBQuoteHeavy())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libcsvSplit, script_100MB_quote_heavy, script100MBQuoteHeavy())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parserTable, script_100MB_quote_heavy, script100MBQuoteHeavy())
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(countLineFeeds, scene_2000, scene(2000))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(libcsvSplit, scene_2000, scene(2000))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parserTable, scene_2000, scene(2000))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parserOpenFile, scene_2000, 2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(countLineFeeds, scene_20000, scene(20000))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(libcsvSplit, scene_20000, scene(20000))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parserTable, scene_20000, scene(20000))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parserOpenFile, scene_20000, 20000)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(countLineFeeds, long_quoted_cell_10MB, longQuotedCell())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libcsvSplit, long_quoted_cell_10MB, longQuotedCell())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parserTable, long_quoted_cell_10MB, longQuotedCell())
    ->Unit(benchmark::kMillisecond);

}  // namespace
