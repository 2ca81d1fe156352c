// CsvParser: reading files into the table and looking cells up.
#include "game/storydata/CsvParser.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "engine/resources/resource_files.h"
#include "game/storydata/CsvFastScan.h"
#include "game/storydata/TextFileForm.h"

// Receives the rows and cells of one text and stores them in the table.
class CsvParser::TableSink {
  public:
    TableSink(CsvParser& parser, char* base) : parser_(parser), base_(base) {}

    void beginRow(size_t start) {
        parser_.rowStart_.push_back(static_cast<uint32_t>(start));
        // Remembered so that endRow can work out the row's width by subtraction.
        rowFirst_ = parser_.cells_.size();
    }
    void cell(size_t start, size_t length, size_t end, bool quoted) {
        if (quoted) keepQuotedAtEnd(start, length, end);
        parser_.cells_.push(static_cast<uint32_t>(end) | (quoted ? kQuoted : 0));
    }
    // A quoted cell whose unquoted bytes still lie at `bytes`, inside its span.
    void quotedCellAt(size_t start, size_t bytes, size_t length, size_t end) {
        placeQuoted(start, bytes, length, end);
        parser_.cells_.push(static_cast<uint32_t>(end) | kQuoted);
    }
    void reserveCells(size_t count) { parser_.cells_.reserveMore(count); }
    void plainCellReserved(size_t end) { parser_.cells_.pushReserved(static_cast<uint32_t>(end)); }
    void endRow() {
        // The end of this row is also the first cell of the next. As the list starts with a 0, row
        // r owns the cells from entry r up to entry r + 1.
        parser_.rowFirstCell_.push_back(static_cast<uint32_t>(parser_.cells_.size()));
        size_t width = parser_.cells_.size() - rowFirst_;
        if (width > static_cast<size_t>(parser_.widestRow_))
            parser_.widestRow_ = static_cast<int32_t>(width);
    }
    void row(size_t begin, size_t end) {
        beginRow(begin);
        csv_scan::forEachCell(base_ + begin, end - begin, parser_.fieldSeparators_,
                              [&](size_t start, size_t length, size_t cellEnd, bool quoted) {
                                  // forEachCell counts from the row's first byte, while the table
                                  // stores offsets into the whole buffer, hence the added begin.
                                  cell(begin + start, length, begin + cellEnd, quoted);
                              });
        endRow();
    }

  private:
    // Moves the unquoted bytes (at the span's start, or at `bytes` inside the span) to its end
    // and writes the size of the gap before them at the start. Unquoting removes at least the
    // opening quote, and a gap of g bytes always holds the base-128 digits of g.
    void keepQuotedAtEnd(size_t start, size_t length, size_t end) {
        placeQuoted(start, start, length, end);
    }
    void placeQuoted(size_t start, size_t bytes, size_t length, size_t end) {
        // For the six bytes "a""b" at start 0 and end 6, the unquoted a"b has length 3, so the gap
        // is 3.
        size_t gap = end - start - length;
        // The move comes before the digits are written, since they go where the unquoted bytes may
        // still lie. Source and target can overlap, which rules out memcpy.
        std::memmove(base_ + end - length, base_ + bytes, length);
        char* out = base_ + start;
        do {
            // Lowest seven bits first, with the top bit saying that another digit follows: a gap
            // of 300 is written as 0xAC 0x02 (44 + 2 * 128).
            unsigned char digit = gap & 0x7f;
            gap >>= 7;
            *out++ = static_cast<char>(digit | (gap ? 0x80 : 0));
        } while (gap);
    }

    CsvParser& parser_;
    char* base_;
    size_t rowFirst_ = 0;
};

CsvParser::CsvParser(std::string_view fieldSeparators)
    : fieldSeparators_(fieldSeparators), fieldSeparatorText_(fieldSeparators) {}

bool CsvParser::openFile(const std::string& fileName, std::string_view rowSeparator) {
    std::optional<std::string> text = engine::ResourceFiles::instance().readText(fileName);
    if (!text) return false;
    return appendText(std::move(*text), rowSeparator);
}

bool CsvParser::openFile(const std::string& fileName) {
    // The comma before the line feed belongs to this separator, so with "," between cells the line
    // "a,b," has two cells and no empty third one.
    return openFile(fileName, ",\n");
}

bool CsvParser::appendText(std::string text, std::string_view rowSeparator) {
    // A file saved by a spreadsheet on Windows reads like the same file with plain line feeds.
    toPlainTextForm(text);
    // Cell ends are 31-bit offsets; a text of n bytes has at most n + 1 rows and n + 1 cells.
    constexpr size_t kLimit = kQuoted - 1;
    // The limits are tested before the table is touched, so a refusal leaves it as it was. Offsets
    // below the limit keep the top bit free for kQuoted.
    if (text.size() >= kLimit || cells_.size() + text.size() + 1 >= kLimit ||
        rowCount() + text.size() + 1 >= kLimit)
        return false;
    // Most cells of the game's files are a few bytes long.
    cells_.reserveMore(text.size() / 4 + 1);
    // rowCount() is read before any row of this text is added, which makes it the index of the
    // text's first row.
    buffers_.push_back(Buffer{std::make_unique<std::string>(std::move(text)), rowCount()});
    std::string& buffer = *buffers_.back().text;
    TableSink sink(*this, buffer.data());
    // The byte scanner needs two different one-byte separators, neither of them a quote. Anything
    // else, such as ",\n" or an empty row separator, is cut by forEachRow.
    const bool singleBytes = rowSeparator.size() == 1 && fieldSeparatorText_.size() == 1 &&
                             rowSeparator[0] != fieldSeparatorText_[0] && rowSeparator[0] != '"' &&
                             fieldSeparatorText_[0] != '"';
    if (singleBytes) {
        csv_scan::SingleByteScanner<TableSink>(buffer.data(), buffer.size(), fieldSeparatorText_[0],
                                               rowSeparator[0], sink)
            .run();
    } else {
        // Cells are unquoted in the buffer while it is still being cut. That works because row()
        // writes only between begin and end, and the search for the next row starts behind the
        // separator.
        csv_scan::forEachRow(buffer, rowSeparator,
                             [&](size_t begin, size_t end) { sink.row(begin, end); });
    }
    return true;
}

// The row must exist. The search finds the first buffer starting after it and steps back one. A
// text without rows shares its firstRow with the next text; stepping back then lands on the later
// one, which holds the row.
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
    size_t index = rowFirstCell_[row] + column;
    // Column 0 needs the stored row start: a row separator may be longer than one byte, so the
    // previous cell's end does not tell where this row begins.
    size_t start = column == 0 ? rowStart_[row] : (cells_[index - 1] & ~kQuoted) + 1;
    size_t end = cells_[index] & ~kQuoted;
    const char* base = bufferOfRow(row).data();
    if (cells_[index] & kQuoted) {
        size_t gap = 0;
        int shift = 0;
        const char* digit = base + start;
        do {
            // Reverses placeQuoted: 0xAC 0x02 gives 44 + (2 << 7) = 300, the number of bytes to
            // skip before the text.
            gap |= static_cast<size_t>(static_cast<unsigned char>(*digit) & 0x7f) << shift;
            shift += 7;
        } while (static_cast<unsigned char>(*digit++) & 0x80);
        start += gap;
    }
    return std::string_view(base + start, end - start);
}

int32_t CsvParser::findColsData(uint32_t column, std::string_view text) const {
    // Capped so that a found row fits the signed result.
    size_t rows = std::min<size_t>(rowCount(), std::numeric_limits<int32_t>::max());
    for (size_t row = 0; row < rows; ++row) {
        if (getData(static_cast<uint32_t>(row), column) == text) return static_cast<int32_t>(row);
    }
    return -1;
}

void CsvParser::split(std::string_view line, std::vector<std::string>& cells) const {
    // forEachCell unquotes in place, so it works on a copy and the caller's line stays unchanged.
    std::string scratch(line);
    csv_scan::forEachCell(scratch.data(), scratch.size(), fieldSeparators_,
                          [&](size_t start, size_t length, size_t, bool) {
                              cells.emplace_back(scratch, start, length);
                          });
}

size_t CsvParser::advquoted(std::string_view line, std::string& cell, size_t index) const {
    cell.clear();
    if (index >= line.size()) return line.size();
    // Unquoting writes at most one byte for each byte read, so the rest of the line is room
    // enough; the surplus is cut off afterwards.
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
