// The shape of the rows of a table or script, checked before their cells are read: a row with
// more cells than the header (an unquoted comma), a double quote that is never closed and reads
// the lines after it into one cell, a first line that holds data where the header belongs. Each
// finding names the cause and the line of the file where it lies, and the rows it names are
// given back so that the checks of their cells, which would only describe the symptoms, stay
// quiet.
#pragma once

#include <set>
#include <string>

#include "game/storydata/CsvParser.h"
#include "tools/check/check_report.h"

namespace check {

// What a file's first line holds when its header is missing: a scene script's first step, or a
// table row whose first cell is a number id (chat users and messages, timeline posts).
enum class HeaderLooks {
    kScriptHeader,    // a step row reads as a number in the step and kind columns
    kNumberIdHeader,  // a data row reads as a number in the first column
    kAnyText,         // no way to tell a header from data
};

// Adds the findings of `file` (pack-relative, read as `table` was) and returns the rows whose
// cells do not hold what their author wrote.
std::set<uint32_t> checkRowShapes(const std::string& file, const CsvParser& table,
                                  HeaderLooks header, Report& report);

}  // namespace check
