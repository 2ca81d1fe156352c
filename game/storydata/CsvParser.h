// CsvParser: a whole data file read into a table of rows of text cells.
//
// Rows end at the row separator unless it lies inside a quoted cell (an odd number of double
// quotes before it within the row), so quoted cells may span lines. Cells end at any character
// of the field-separator set; a cell that starts with a double quote is quoted: doubled quotes
// inside stand for one quote, and text after the closing quote up to the next separator is
// joined to the cell. A text is first put in its plain form (TextFileForm.h: no byte order mark,
// line feeds for Windows line ends); nothing else is converted or removed. Every cell stays text.
//
// Text that follows the last row separator is read as a last row, a text without any separator
// as one row, and a quoted cell that never closes runs to the end of the text.
//
// The table is kept compact: every file's text stays in one buffer owned by the parser, quoted
// cells are unquoted inside it, and cells are offsets into it. Cells handed out by getData stay
// valid and unchanged while the parser lives, also across further openFile calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/storydata/CellArray.h"
#include "game/storydata/CsvScan.h"

class CsvParser {
  public:
    explicit CsvParser(std::string_view fieldSeparators);

    CsvParser(const CsvParser&) = delete;
    CsvParser& operator=(const CsvParser&) = delete;

    // Reads the resource file `fileName` (looked up in the resource search paths) and appends
    // its rows. False, with the table unchanged, when the file is missing, refused or unreadable.
    bool openFile(const std::string& fileName, std::string_view rowSeparator);
    // The same with the row separator ",\n".
    bool openFile(const std::string& fileName);
    // Appends the rows of `text` as openFile does with a file's contents; false (table
    // unchanged) when the text is too large for the table (2 GiB or more).
    bool appendText(std::string text, std::string_view rowSeparator);

    // The cell's text, or the empty text when the row or the cell does not exist.
    std::string_view getData(uint32_t row, uint32_t column) const;
    // First row (header included) whose cell in `column` equals `text`, a missing cell counting
    // as empty; -1 when there is none.
    int32_t findColsData(uint32_t column, std::string_view text) const;

    size_t rowCount() const { return rowFirstCell_.size() - 1; }
    // Number of cells in `row`; 0 for a row that does not exist.
    size_t cellCount(uint32_t row) const;
    // The largest number of cells of any row read so far.
    int32_t widestRow() const { return widestRow_; }

    // The parts of a read, on their own. `split` appends the cells of one row text to `cells`;
    // `advquoted` (from just after an opening quote) and `advplain` read one cell starting at
    // `index` into `cell` and return the index of the separator that ends it, or the length of
    // the line; `StringSplit` cuts a whole text into row texts at `separator`, honouring quotes,
    // and appends them to `rows` (an empty separator leaves the text whole).
    void split(std::string_view line, std::vector<std::string>& cells) const;
    size_t advquoted(std::string_view line, std::string& cell, size_t index) const;
    size_t advplain(std::string_view line, std::string& cell, size_t index) const;
    static void StringSplit(std::string_view text, std::string_view separator,
                            std::vector<std::string>& rows);

  private:
    // A cell is the offset of its end (the separator after it, or the end of the row text) in
    // its file's buffer; it starts one byte after the previous cell's end, or at the row's start.
    // A quoted cell keeps its unquoted bytes at the end of that span and the number of bytes
    // before them, as a base-128 number, at the span's start; the top bit marks it.
    static constexpr uint32_t kQuoted = 0x80000000u;
    struct Buffer {
        std::unique_ptr<std::string> text;  // stable address: cells are handed out as views
        size_t firstRow;
    };
    class TableSink;

    const std::string& bufferOfRow(size_t row) const;

    csv_scan::SeparatorSet fieldSeparators_;
    std::string fieldSeparatorText_;
    std::vector<Buffer> buffers_;
    CellArray cells_;
    std::vector<uint32_t> rowStart_;
    std::vector<uint32_t> rowFirstCell_{0};  // one entry per row plus the end of the last row
    int32_t widestRow_ = 0;
};
