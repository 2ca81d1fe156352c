// Content the game shows without complaint but that an author surely did not mean: timeline
// counters that are not counts, chat rows filed under no scene of the pack, chapter titles with
// control characters or of a length no card holds, timeline rows of only an id, a profile table
// without profiles, and talk texts far longer than the text box shows. Each is judged the way the
// game reads it: counters as the text they are shown as, scenes as the pack's scripts name them.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/utf8_sequence.h"
#include "tools/check/checks.h"

namespace check {
namespace {

// Letters a chapter title may have before it is surely not one (the card shows one short line).
constexpr size_t kLongestTitle = 100;
// Letters of a talk text beyond which it is far more than the box shows (four lines of about 25).
constexpr size_t kLongestTalkText = 1000;
// Digits a counter may have before it is surely no count.
constexpr size_t kMostCounterDigits = 12;

constexpr const char* kScriptSuffix = "章.csv";

// The code points of the text (bytes outside UTF-8 count one each; checkText reports them).
size_t letterCount(std::string_view text) {
    size_t letters = 0;
    for (size_t i = 0; i < text.size(); ++letters) {
        char32_t cp = 0;
        const int length = engine::utf8SequenceAt(text, i, cp);
        i += length > 0 ? static_cast<size_t>(length) : 1;
    }
    return letters;
}

// The first control character of the text (C0, DEL, C1), or 0; a line feed is a title's own.
char32_t controlCharacterIn(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const int length = engine::utf8SequenceAt(text, i, cp);
        i += length > 0 ? static_cast<size_t>(length) : 1;
        if (length > 0 && cp != '\n' && (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f))) return cp;
    }
    return 0;
}

std::string hexCode(char32_t cp) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string code = "U+00";
    code += kDigits[(cp >> 4) & 0xf];
    code += kDigits[cp & 0xf];
    return code;
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Why a timeline counter is surely not the count an author meant, or empty. A counter is shown
// as written, so "1.2K" or "3,400" are an author's; what does not start with a digit 0-9 (a word,
// "NaN", digits of another script, which the fonts draw as boxes), a number in exponent form or
// a run of more digits than any count has is not.
std::string counterSlip(std::string_view cell) {
    if (cell.empty()) return {};
    if (!isAsciiDigit(cell.front())) return "is not a number written in the digits 0-9";
    size_t digits = 0;
    while (digits < cell.size() && isAsciiDigit(cell[digits])) ++digits;
    if (digits > kMostCounterDigits) return "has " + std::to_string(digits) + " digits";
    if (digits < cell.size() && (cell[digits] == 'e' || cell[digits] == 'E') &&
        digits + 1 < cell.size() &&
        (isAsciiDigit(cell[digits + 1]) || cell[digits + 1] == '+' || cell[digits + 1] == '-'))
        return "is written as an exponent";
    return {};
}

// The scenes the pack has scripts for ("data/<scene>章.csv").
std::set<std::string> packScenes(const PackIndex& index) {
    std::set<std::string> scenes;
    std::error_code ec;
    const std::filesystem::path data = std::filesystem::path(index.root()) / "data";
    const std::string suffix = kScriptSuffix;
    for (const auto& entry : std::filesystem::directory_iterator(data, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            scenes.insert(name.substr(0, name.size() - suffix.size()));
    }
    return scenes;
}

void checkTimelineCounters(PackIndex& index, Report& report) {
    const CsvParser* posts = index.table("twitter_data.csv");
    if (!posts) return;
    const std::string where = "data/twitter_data.csv";
    static const char* const kCounters[] = {"comment", "retweet", "like"};
    for (uint32_t r = 1; r < posts->rowCount(); ++r) {
        if (posts->cellCount(r) == 1) {
            report.add(where, int(r), "a row of only an id: the post shows no author and no text");
            continue;
        }
        for (uint32_t column = 7; column <= 9; ++column) {
            const std::string_view cell = posts->getData(r, column);
            if (const std::string slip = counterSlip(cell); !slip.empty()) {
                report.add(where, int(r),
                           std::string(kCounters[column - 7]) + " count '" + std::string(cell) +
                               "' " + slip + ": the timeline shows it as written");
            }
        }
    }
}

void checkChatScenes(PackIndex& index, Report& report, const std::set<std::string>& scenes) {
    const CsvParser* messages = index.table("line_message.csv");
    if (!messages) return;
    for (uint32_t r = 1; r < messages->rowCount(); ++r) {
        if (messages->cellCount(r) == 0) continue;  // reported as an empty row
        const std::string chapter(messages->getData(r, 5));
        if (scenes.count(chapter)) continue;
        report.add("data/line_message.csv", int(r),
                   "chapter '" + chapter +
                       "' is no scene of the pack: the message is left out of every "
                       "conversation's history");
    }
}

void checkChapterTitles(PackIndex& index, Report& report) {
    const CsvParser* cards = index.table("chapter_name.csv");
    if (!cards) return;
    static const char* const kParts[] = {"upper line", "title"};
    for (uint32_t r = 1; r < cards->rowCount(); ++r) {
        for (uint32_t column = 1; column <= 2; ++column) {
            const std::string_view cell = cards->getData(r, column);
            const char* part = kParts[column - 1];
            if (const char32_t control = controlCharacterIn(cell)) {
                report.add("data/chapter_name.csv", int(r),
                           std::string(part) + " holds the control character " +
                               hexCode(control) + ": the card draws nothing or a box there");
            }
            if (const size_t letters = letterCount(cell); letters > kLongestTitle) {
                report.add("data/chapter_name.csv", int(r),
                           std::string(part) + " of " + std::to_string(letters) +
                               " letters: far more than a title card shows");
            }
        }
    }
}

void checkProfilesExist(PackIndex& index, Report& report) {
    const CsvParser* profiles = index.table("profile.csv");
    if (profiles && profiles->rowCount() <= 1)
        report.add("data/profile.csv", 0, "no profiles, only a header: the profile screen is empty");
}

void checkTalkLengths(PackIndex& index, Report& report, const std::set<std::string>& scenes) {
    for (const std::string& scene : scenes) {
        const std::string name = scene + kScriptSuffix;
        const CsvParser* script = index.table(name);
        if (!script) continue;
        for (uint32_t r = 1; r < script->rowCount(); ++r) {
            const size_t letters = letterCount(script->getData(r, 2));
            if (letters <= kLongestTalkText) continue;
            report.add("data/" + name, int(r),
                       "text of " + std::to_string(letters) +
                           " letters, far more than the text box shows (four lines): the player "
                           "has to scroll through it (an unclosed quote makes the rest of a file "
                           "one cell)");
        }
    }
}

}  // namespace

void checkAuthoringSlips(PackIndex& index, Report& report) {
    const std::set<std::string> scenes = packScenes(index);
    checkTimelineCounters(index, report);
    checkChatScenes(index, report, scenes);
    checkChapterTitles(index, report);
    checkProfilesExist(index, report);
    checkTalkLengths(index, report, scenes);
}

}  // namespace check
