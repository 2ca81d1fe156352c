// Reads the art recipe table (see recipe.h) line by line, reporting every malformed line.
#include "tools/art/recipe.h"

#include <charconv>
#include <set>

namespace art {
namespace {

// Cuts at each separator and keeps empty parts: "a,,b" gives "a", "", "b", and a trailing
// separator adds an empty last part. The result holds at least one part even for empty text, so
// callers may read parts[0] unchecked. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> splitOn(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// A name that becomes a file directly in the output folder: no folder part, not "." or "..".
bool isPlainFileName(std::string_view name) {
    // Both kinds of slash are refused on every platform, so a table reads the same everywhere.
    // parseRecipe applies this to the sheet name and to the names of loose pictures.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

// Succeeds only when the number uses up the whole text: "12x", " 12" and out-of-range values fail.
// A minus sign is accepted, so callers that need a lower bound check it themselves.
bool parseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Without '>' both ends get the same colour, which makes a plain fill. A second '>' ends up in the
// bottom colour's text and fails there. After a failure `out.top` may already be overwritten, so
// the caller must drop the frame.
bool parsePaint(std::string_view text, Paint& out) {
    size_t arrow = text.find('>');
    if (arrow == std::string_view::npos) {
        if (!parseColour(text, out.top)) return false;
        out.bottom = out.top;
        return true;
    }
    return parseColour(text.substr(0, arrow), out.top) &&
           parseColour(text.substr(arrow + 1), out.bottom);
}

struct StyleName {
    const char* name;
    Style style;
    size_t numbers;  // how many numbers may follow the name
};

// `numbers` may not exceed 3 without a change to takeStyleNumber, which puts every index from 2 up
// into topInset.
constexpr StyleName kStyles[] = {
    {"rect", Style::Rect, 3},   {"circle", Style::Circle, 2},
    {"ring", Style::Ring, 1},   {"silhouette", Style::Silhouette, 1},
    {"scene", Style::Scene, 1}, {"room", Style::Room, 1},
    {"tower", Style::Tower, 1}, {"ninepatch", Style::NinePatch, 1},
    {"rain", Style::Rain, 1},
};

// The numbers after the style's name, in order: "rect:radius:left inset:top inset",
// "circle:rows below:left inset", "name:param" for the others.
bool takeStyleNumber(FrameRecipe& frame, size_t index, std::string_view text) {
    int value = 0;
    if (!parseInt(text, value) || value < 0) return false;
    if (index == 0)
        frame.param = value;
    else if (index == 1)
        frame.leftInset = value;
    else
        frame.topInset = value;
    return true;
}

// A named setting after the numbers: "caption-margin=N" (rect only).
bool takeStyleSetting(FrameRecipe& frame, std::string_view text) {
    // The caller passes only parts that contain '=', so `equals` is a real position here.
    // frame.style must already be set, because the setting is accepted for rect alone.
    const size_t equals = text.find('=');
    const std::string_view key = text.substr(0, equals);
    int value = 0;
    if (key != "caption-margin" || frame.style != Style::Rect ||
        !parseInt(text.substr(equals + 1), value) || value < 0)
        return false;
    frame.captionMargin = value;
    return true;
}

// The style cell: its name, then its numbers, then its named settings, all separated by ':'.
bool parseStyle(std::string_view text, FrameRecipe& frame) {
    // "rect:8:4:caption-margin=6" gives the parts "rect", "8", "4" and "caption-margin=6": param
    // 8, leftInset 4, captionMargin 6, with topInset left at 0. A bare "rect" keeps all the
    // defaults.
    const std::vector<std::string_view> parts = splitOn(text, ':');
    const StyleName* found = nullptr;
    for (const StyleName& candidate : kStyles) {
        if (parts[0] == candidate.name) found = &candidate;
    }
    if (found == nullptr) return false;
    frame.style = found->style;
    size_t numbers = 0;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].find('=') != std::string_view::npos) {
            // Settings do not raise `numbers`, so after one of them `i` runs ahead of `numbers +
            // 1` and a later plain number is refused. In "rect:8:caption-margin=6:4" the "4" has i
            // = 3 while numbers + 1 is 2.
            if (!takeStyleSetting(frame, parts[i])) return false;
        } else if (numbers == found->numbers || i != numbers + 1 ||
                   !takeStyleNumber(frame, numbers++, parts[i])) {
            return false;  // one too many, after a setting, or not a number
        }
    }
    return true;
}

// Turns the two characters backslash and n into one line feed. Any other backslash, including one
// at the very end, stays as written.
std::string unescapeCaption(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The search resumes behind the inserted value, so a value that itself contained `search` could
// not make the loop run forever.
std::string replaceAll(std::string text, std::string_view search, std::string_view value) {
    for (size_t at = text.find(search); at != std::string::npos;
         at = text.find(search, at + value.size())) {
        text.replace(at, search.size(), value);
    }
    return text;
}

// Expands a {first..last} range in the name into one name per value (zero-padded to the width
// of `first`); `values` receives the inserted texts. A name without a range is returned alone.
bool expandRange(const std::string& name, std::vector<std::string>& names,
                 std::vector<std::string>& values) {
    // "bg_{08..10}.png" yields "bg_08.png", "bg_09.png" and "bg_10.png" with the values "08", "09"
    // and "10". Only the first range is expanded; later braces stay in the name as plain text.
    size_t open = name.find('{');
    if (open == std::string::npos) {
        names.push_back(name);
        // An empty value keeps `values` as long as `names`, since parseRecipe walks both with one
        // index. It also means that "{}" in the caption of a line without a range is replaced by
        // nothing.
        values.emplace_back();
        return true;
    }
    // Both searches start at the opening brace, and the dots must come before the closing one.
    // This also keeps the two substring lengths below from wrapping around.
    size_t close = name.find('}', open);
    size_t dots = name.find("..", open);
    if (close == std::string::npos || dots == std::string::npos || dots > close) return false;
    std::string_view firstText(name.data() + open + 1, dots - open - 1);
    std::string_view lastText(name.data() + dots + 2, close - dots - 2);
    int first = 0, last = 0;
    // An empty bound fails in parseInt. Equal bounds are fine and give one name; the limit allows
    // at most 1001 names from one line.
    if (!parseInt(firstText, first) || !parseInt(lastText, last) || last < first ||
        last - first > 1000)
        return false;
    for (int v = first; v <= last; ++v) {
        std::string digits = std::to_string(v);
        while (digits.size() < firstText.size()) digits.insert(digits.begin(), '0');
        names.push_back(name.substr(0, open) + digits + name.substr(close + 1));
        values.push_back(digits);
    }
    return true;
}

}  // namespace

// Takes "#rrggbb" or "#rrggbbaa" with digits in either case. `out` is written only once every
// digit has been read, so a failure leaves it unchanged.
bool parseColour(std::string_view text, Rgba& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // The fourth byte starts at 255, so a colour without alpha is opaque. "#ff8000" runs the loop
    // three times and gives 255, 128, 0, 255; the nine-character form runs it a fourth time and
    // replaces the alpha.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        int hi = hexDigit(text[1 + 2 * i]), lo = hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

// A faulty line adds an error and is skipped while the reading goes on, so one run reports
// problems from the whole table. Frames may therefore be returned together with errors, and the
// caller has to look at both. The frames own copies of their strings and do not depend on `text`
// afterwards.
RecipeResult parseRecipe(std::string_view text) {
    RecipeResult result;
    std::set<std::string> seen;
    int lineNumber = 0;
    for (std::string_view line : splitOn(text, '\n')) {
        // Counted before blank and comment lines are skipped, so the number matches the line in an
        // editor.
        ++lineNumber;
        // Files with Windows line ends leave a carriage return here, which would otherwise become
        // part of the last cell.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        auto error = [&](const std::string& message) {
            result.errors.push_back("line " + std::to_string(lineNumber) + ": " + message);
        };
        std::vector<std::string_view> cells = splitOn(line, '\t');
        if (cells.size() < 5 || cells.size() > 6) {
            error(
                "expected 5 or 6 tab-separated cells (sheet, name, size, style, colours[, "
                "caption])");
            continue;
        }
        FrameRecipe frame;
        frame.line = lineNumber;
        frame.sheet = std::string(cells[0]);
        if (frame.sheet.empty()) {
            error("empty sheet");
            continue;
        }
        if (!isPlainFileName(frame.sheet)) {
            error("a sheet must be a plain name, without a folder: " + frame.sheet);
            continue;
        }
        // "64x32" splits at position 2 into 64 and 32. A second 'x' makes the height fail in
        // parseInt.
        size_t x = cells[2].find('x');
        if (x == std::string_view::npos || !parseInt(cells[2].substr(0, x), frame.width) ||
            !parseInt(cells[2].substr(x + 1), frame.height) || frame.width <= 0 ||
            frame.height <= 0 || frame.width > 4096 || frame.height > 4096) {
            error("size must be WIDTHxHEIGHT, 1 to 4096 each: " + std::string(cells[2]));
            continue;
        }
        if (!parseStyle(cells[3], frame)) {
            error("unknown style: " + std::string(cells[3]));
            continue;
        }
        std::vector<std::string_view> colours = splitOn(cells[4], ',');
        // The count is checked first; ink and border keep their FrameRecipe defaults when the cell
        // does not give them.
        bool coloursOk = colours.size() <= 3 && parsePaint(colours[0], frame.fill);
        if (coloursOk && colours.size() > 1) coloursOk = parseColour(colours[1], frame.ink);
        if (coloursOk && colours.size() > 2) coloursOk = parseColour(colours[2], frame.border);
        if (!coloursOk) {
            error("colours must be FILL[>FILL2][,INK[,BORDER]] as #rrggbb or #rrggbbaa: " +
                  std::string(cells[4]));
            continue;
        }
        std::string caption = cells.size() > 5 ? unescapeCaption(cells[5]) : std::string();
        std::vector<std::string> names, values;
        // A successful expansion holds at least one name, so front() is valid. Only a name without
        // a range can be empty, as the others contain digits.
        if (!expandRange(std::string(cells[1]), names, values) || names.front().empty()) {
            error("bad frame name or range: " + std::string(cells[1]));
            continue;
        }
        // Checking the first name is enough, because the names of one range differ only in their
        // number.
        if (frame.sheet == "file" && !isPlainFileName(names.front())) {
            error("a loose picture must be a plain name, without a folder: " + names.front());
            continue;
        }
        for (size_t i = 0; i < names.size(); ++i) {
            FrameRecipe copy = frame;
            copy.name = names[i];
            copy.caption = replaceAll(caption, "{}", values[i]);
            // Sheet frames share one name space (the frame cache); loose files another.
            std::string key = (copy.sheet == "file" ? "file:" : "frame:") + copy.name;
            // The sheet is not part of the key, so one frame name in two different sheets counts
            // as a duplicate. The first use is kept, and the other names of the range still go in.
            if (!seen.insert(key).second) {
                error("frame named twice: " + copy.name);
                continue;
            }
            result.frames.push_back(std::move(copy));
        }
    }
    return result;
}

}  // namespace art
