// CsvParser: reading files into the table and looking cells up.
#include "game/storydata/CsvParser.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "engine/resources/resource_files.h"

CsvParser::CsvParser(std::string_view fieldSeparators) : fieldSeparators_(fieldSeparators) {}

bool CsvParser::openFile(const std::string& fileName, std::string_view rowSeparator) {
    std::optional<std::string> text = engine::ResourceFiles::instance().readText(fileName);
    if (!text) return false;
    return appendText(std::move(*text), rowSeparator);
}

bool CsvParser::openFile(const std::string& fileName) {
    return openFile(fileName, ",\n");
}

bool CsvParser::appendText(std::string text, std::string_view rowSeparator) {
    // Cells address their bytes with 32-bit offsets.
    if (text.size() >= std::numeric_limits<uint32_t>::max()) return false;
    buffers_.push_back(Buffer{std::make_unique<std::string>(std::move(text)), rowCount()});
    std::string& buffer = *buffers_.back().text;
    char* base = buffer.data();
    csv_scan::forEachRow(buffer, rowSeparator,
                         [&](size_t begin, size_t end) { appendRow(base, begin, end); });
    return true;
}

void CsvParser::appendRow(char* base, size_t begin, size_t end) {
    size_t before = cells_.size();
    csv_scan::forEachCell(
        base + begin, end - begin, fieldSeparators_, [&](size_t offset, size_t length) {
            cells_.push_back(
                Cell{static_cast<uint32_t>(begin + offset), static_cast<uint32_t>(length)});
        });
    rowFirstCell_.push_back(cells_.size());
    size_t width = cells_.size() - before;
    if (width > static_cast<size_t>(widestRow_)) {
        widestRow_ =
            static_cast<int32_t>(std::min<size_t>(width, std::numeric_limits<int32_t>::max()));
    }
}

const std::string& CsvParser::bufferOfRow(size_t row) const {
    if (buffers_.size() == 1) return *buffers_.front().text;
    auto after = std::upper_bound(buffers_.begin(), buffers_.end(), row,
                                  [](size_t r, const Buffer& b) { return r < b.firstRow; });
    return *std::prev(after)->text;
}

size_t CsvParser::cellCount(uint32_t row) const {
    if (row >= rowCount()) return 0;
    return rowFirstCell_[row + 1] - rowFirstCell_[row];
}

std::string_view CsvParser::getData(uint32_t row, uint32_t column) const {
    if (column >= cellCount(row)) return {};
    const Cell& cell = cells_[rowFirstCell_[row] + column];
    return std::string_view(bufferOfRow(row)).substr(cell.offset, cell.length);
}

int32_t CsvParser::findColsData(uint32_t column, std::string_view text) const {
    size_t rows = std::min<size_t>(rowCount(), std::numeric_limits<int32_t>::max());
    for (size_t row = 0; row < rows; ++row) {
        if (getData(static_cast<uint32_t>(row), column) == text) return static_cast<int32_t>(row);
    }
    return -1;
}

void CsvParser::split(std::string_view line, std::vector<std::string>& cells) const {
    std::string scratch(line);
    csv_scan::forEachCell(
        scratch.data(), scratch.size(), fieldSeparators_,
        [&](size_t offset, size_t length) { cells.emplace_back(scratch, offset, length); });
}

size_t CsvParser::advquoted(std::string_view line, std::string& cell, size_t index) const {
    cell.clear();
    if (index >= line.size()) return line.size();
    cell.resize(line.size() - index);
    size_t written = 0;
    size_t end =
        csv_scan::unquote(line.data(), line.size(), index, cell.data(), written, fieldSeparators_);
    cell.resize(written);
    return end;
}

size_t CsvParser::advplain(std::string_view line, std::string& cell, size_t index) const {
    cell.clear();
    if (index >= line.size()) return line.size();
    size_t end = fieldSeparators_.find(line.data(), index, line.size());
    cell.assign(line.substr(index, end - index));
    return end;
}

void CsvParser::StringSplit(std::string_view text, std::string_view separator,
                            std::vector<std::string>& rows) {
    csv_scan::forEachRow(text, separator, [&](size_t begin, size_t end) {
        rows.emplace_back(text.substr(begin, end - begin));
    });
}
