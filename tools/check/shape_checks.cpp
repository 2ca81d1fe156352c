// The shape of the rows of a file: cell counts against the header, unclosed quotes, the header.
#include "tools/check/shape_checks.h"

#include <optional>
#include <string_view>
#include <vector>

#include "engine/resources/resource_files.h"
#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvScan.h"
#include "game/storydata/TextFileForm.h"

namespace check {
namespace {

// One row of the file as the reader cuts it, with the lines it covers (1-based).
struct RowSpan {
    size_t begin = 0, end = 0;
    int firstLine = 1, lastLine = 1;
};

std::vector<RowSpan> rowSpans(std::string_view text) {
    std::vector<RowSpan> spans;
    int line = 1;
    size_t counted = 0;
    auto linesBefore = [&](size_t at) {
        for (; counted < at; ++counted) line += text[counted] == '\n';
        return line;
    };
    csv_scan::forEachRow(text, "\n", [&](size_t begin, size_t end) {
        RowSpan span{begin, end, linesBefore(begin), 0};
        span.lastLine = linesBefore(end);
        spans.push_back(span);
    });
    return spans;
}

// Whether a line of the file starts like a row of its own: a number and a comma.
bool looksLikeRowStart(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    return i > 0 && i < line.size() && line[i] == ',';
}

// A row that covers several lines because of a double quote: where the quote that leaves the row
// open stands, and whether it swallowed what looks like further rows or the rest of the file.
struct OpenQuote {
    int line = 0;  // line of the quote that opens the run of lines
    bool swallowsRows = false;
    bool neverClosed = false;
};

std::optional<OpenQuote> openQuoteOf(std::string_view text, const RowSpan& span) {
    if (span.firstLine == span.lastLine) return std::nullopt;
    OpenQuote open;
    int line = span.firstLine;
    size_t quotes = 0;
    int openedAt = 0;
    for (size_t i = span.begin; i < span.end; ++i) {
        const char c = text[i];
        if (c == '"' && ++quotes % 2 == 1) openedAt = line;
        if (c != '\n') continue;
        ++line;
        if (quotes % 2 == 1) {
            if (open.line == 0) open.line = openedAt;
            const size_t next = text.find('\n', i + 1);
            const std::string_view rest = text.substr(
                i + 1, next == std::string_view::npos ? std::string_view::npos : next - i - 1);
            open.swallowsRows = open.swallowsRows || looksLikeRowStart(rest);
        }
    }
    open.neverClosed = quotes % 2 == 1 && span.end == text.size();
    return open;
}

void checkHeader(const std::string& file, const CsvParser& table, HeaderLooks header,
                 Report& report) {
    if (table.rowCount() == 0) return;
    const bool stepFirst = header == HeaderLooks::kScriptHeader &&
                           leadingNumber(table.getData(0, 0)) && leadingNumber(table.getData(0, 3));
    const bool dataFirst =
        header == HeaderLooks::kNumberIdHeader && leadingNumber(table.getData(0, 0));
    if (stepFirst) {
        report.add(file, 0,
                   "the first line is a step, not the header: the game skips the first line, "
                   "so this step never shows (put the header line back above it)");
    } else if (dataFirst) {
        report.add(file, 0,
                   "the first line holds data (id " + std::string(table.getData(0, 0)) +
                       "), not the header: the game skips the first line, so this row is never "
                       "read (put the header line back above it)");
    }
}

}  // namespace

std::set<uint32_t> checkRowShapes(const std::string& file, const CsvParser& table,
                                  HeaderLooks header, Report& report) {
    std::set<uint32_t> broken;
    checkHeader(file, table, header, report);
    std::optional<std::string> text = engine::ResourceFiles::instance().readText(file);
    if (!text) return broken;
    toPlainTextForm(*text);
    const std::vector<RowSpan> spans = rowSpans(*text);
    const size_t headerCells = table.cellCount(0);
    for (uint32_t r = 1; r < spans.size() && r < table.rowCount(); ++r) {
        const size_t cells = table.cellCount(r);
        const std::string line = "line " + std::to_string(spans[r].firstLine);
        if (auto quote = openQuoteOf(*text, spans[r]);
            quote && (quote->neverClosed || quote->swallowsRows || cells > headerCells)) {
            std::string message = "the double quote on line " + std::to_string(quote->line);
            message += quote->neverClosed
                           ? " is never closed: every line after it is read into this row"
                           : " is not closed until line " + std::to_string(spans[r].lastLine) +
                                 ": the lines between are read into this row";
            report.add(file, int(r),
                       message + " (close the quote; a quote inside a text is written \"\")");
            broken.insert(r);
        } else if (headerCells > 0 && cells > headerCells) {
            report.add(file, int(r),
                       std::to_string(cells) + " cells, the header has " +
                           std::to_string(headerCells) + " (" + line +
                           "): an unquoted comma? A text holding a comma goes in double quotes");
            broken.insert(r);
        }
    }
    return broken;
}

}  // namespace check
