// The form a data file takes on the way in: what a spreadsheet or an editor adds around the text
// that no reader of the game means to see. A UTF-8 byte order mark at the start is dropped and
// Windows line ends (a carriage return before each line feed) become plain line feeds, so a file
// saved on any system reads cell for cell like the same file saved with plain line feeds.
// Every CSV read goes through it, the game's and the pack checker's alike.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 encoding of U+FEFF, which some editors write at the start of a file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Drops a leading byte order mark and the carriage return of every CR LF pair, in place. A
// carriage return that no line feed follows is kept. Linear in the size of the text; a text
// without carriage returns is only scanned.
void toPlainTextForm(std::string& text);
