// The data tables: chat users and messages, timeline posts, dictionary, profiles, title cards
// and animations. Row numbers are the tables' own (row 0 is the header).
#include <cstdint>
#include <map>
#include <set>

#include "engine/render/line_breaker.h"
#include "game/storydata/AnimationFrames.h"
#include "game/storydata/CellNumber.h"
#include "tools/check/checks.h"
#include "tools/check/integer_cell.h"
#include "tools/check/screen_frames.h"
#include "tools/check/shape_checks.h"

namespace check {
namespace {

// Makes an owned string of a cell, since a string_view cannot be joined to a std::string with + in
// the messages and file names below.
std::string text(std::string_view cell) {
    return std::string(cell);
}

// An id cell must be a number that no earlier row of the table has; `ids` gathers the ids seen.
void checkIdCell(Report& report, const std::string& where, uint32_t row, std::string_view id,
                 const char* what, const char* ifTwice, std::set<int>& ids) {
    // An id that is not a number is not put into `ids`, so two such rows are each reported as not
    // a number and not as duplicates. Ids are compared by their number, not their spelling. The
    // caller keeps one set for each table and passes the same one for every row.
    if (!readsAsNumber(id)) {
        report.add(where, int(row), std::string(what) + " id '" + text(id) + "' is not a number");
    } else if (!ids.insert(cellNumber(id)).second) {
        report.add(where, int(row),
                   std::string(what) + " id " + text(id) + " listed twice: " + ifTwice);
    }
}

// Returns null after reporting the absence, so callers stop without a message of their own. Row 0
// stands for the file as a whole.
const CsvParser* requireTable(PackIndex& index, Report& report, const std::string& name) {
    const CsvParser* table = index.table(name);
    if (!table) report.add("data/" + name, 0, "table missing");
    return table;
}

// A table only steps of the scripts lead to: its absence is reported where a step needs it.
const CsvParser* tableIfAny(PackIndex& index, Report& /*report*/, const std::string& name) {
    return index.table(name);
}

void checkUsers(PackIndex& index, Report& report) {
    const CsvParser* users = tableIfAny(index, report, "line_user.csv");
    if (!users) return;
    std::set<int> ids;
    // Without the animation sheet, so an avatar found only there is reported: chats are not
    // limited to the prologue.
    SheetSet story = storySheets(false);
    // Starts at 1 to pass over the header; the row numbers then match those the findings use.
    for (uint32_t r = 1; r < users->rowCount(); ++r) {
        std::string where = "data/line_user.csv";
        checkIdCell(report, where, r, users->getData(r, 0), "user", "only the first row is used",
                    ids);
        // The cell holds the name without its extension: "cat" is looked up as cat.png. An empty
        // cell is accepted.
        std::string avatar = text(users->getData(r, 1));
        if (!avatar.empty() && !index.frameVisible(avatar + ".png", story)) {
            report.add(where, int(r), "avatar " + avatar + ".png is in no story sheet");
        }
    }
}

void checkMessages(PackIndex& index, Report& report) {
    const CsvParser* messages = tableIfAny(index, report, "line_message.csv");
    if (!messages) return;
    // Fetched without a finding if it is absent. The sender and receiver checks below are then
    // left out, as otherwise each message would be reported for ids that nothing can confirm.
    const CsvParser* users = index.table("line_user.csv");
    std::set<int> userIds;
    for (uint32_t r = 1; users && r < users->rowCount(); ++r) {
        // Ids go through cellNumber here and again when a message's sender and receiver are looked
        // up, so both sides compare as numbers. The two conversions must stay the same.
        userIds.insert(cellNumber(users->getData(r, 0)));
    }
    std::set<int> ids;
    for (uint32_t r = 1; r < messages->rowCount(); ++r) {
        std::string where = "data/line_message.csv";
        // One finding tells the whole story of an empty row; going on would add others about its
        // id, sender and receiver.
        if (messages->cellCount(r) == 0) {
            report.add(where, int(r), "empty row: it reads as message 0 from nobody");
            continue;
        }
        checkIdCell(report, where, r, messages->getData(r, 0), "message",
                    "chat steps only ever find the first", ids);
        // Only "1" clears the history; a stray value (a carriage return, "yes") silently does not.
        const std::string_view flag = messages->getData(r, 6);
        if (!flag.empty() && flag != "0" && flag != "1") {
            report.add(where, int(r),
                       "clear-history flag '" + text(flag) +
                           "' is neither 0 nor 1: it reads as not clearing");
        }
        // Column 1 is the sender and column 2 the receiver. Each is looked up by itself, so a row
        // with two unknown ids gives two findings.
        for (uint32_t column : {1u, 2u}) {
            std::string_view id = messages->getData(r, column);
            if (users && !userIds.count(cellNumber(id))) {
                report.add(where, int(r),
                           std::string(column == 1 ? "sender" : "receiver") + " id '" + text(id) +
                               "' is not in line_user.csv: the name shows empty");
            }
        }
    }
}

void checkTimeline(PackIndex& index, Report& report) {
    const CsvParser* posts = tableIfAny(index, report, "twitter_data.csv");
    if (!posts) return;
    SheetSet story = storySheets(false);
    for (uint32_t r = 1; r < posts->rowCount(); ++r) {
        std::string where = "data/twitter_data.csv";
        std::string avatar = text(posts->getData(r, 1));
        if (!avatar.empty() && !index.frameVisible(avatar + ".png", story)) {
            report.add(where, int(r), "avatar " + avatar + ".png is in no story sheet");
        }
        // Post pictures are looked up as .jpg, avatars as .png; both cells leave out the
        // extension, and both may be empty.
        std::string picture = text(posts->getData(r, 6));
        if (!picture.empty() && !index.frameVisible(picture + ".jpg", story)) {
            report.add(where, int(r), "picture " + picture + ".jpg is in no story sheet");
        }
    }
}

void checkDictionary(PackIndex& index, Report& report) {
    const CsvParser* terms = tableIfAny(index, report, "dictionary.csv");
    if (!terms) return;
    std::set<std::string> seen;
    for (uint32_t r = 1; r < terms->rowCount(); ++r) {
        std::string where = "data/dictionary.csv";
        std::string term = text(terms->getData(r, 0));
        // Ends the checks of this row before the term reaches `seen`, so a second empty row is
        // reported as empty and not also as listed twice.
        if (term.empty()) {
            report.add(where, int(r), "empty term");
            continue;
        }
        // The checks from here on do not stop at the first finding: a term "a_b" without an
        // explanation gives two.
        if (term.find('_') != std::string::npos) {
            report.add(where, int(r),
                       "term '" + term + "' contains '_', which separates the stored terms");
        }
        // insert tells whether the term is new, comparing the exact text. The first row passes and
        // each later one with the same term is reported.
        if (!seen.insert(term).second) {
            report.add(where, int(r), "term '" + term + "' listed twice: the first row is shown");
        }
        if (terms->getData(r, 1).empty()) {
            report.add(where, int(r), "term '" + term + "' has no explanation");
        }
    }
}

void checkProfiles(PackIndex& index, Report& report) {
    const CsvParser* profiles = requireTable(index, report, "profile.csv");
    if (!profiles) return;
    SheetSet sheets = profileSheets();
    for (uint32_t r = 1; r < profiles->rowCount(); ++r) {
        std::string where = "data/profile.csv";
        // Unlike an avatar, the portrait cell holds the full file name with its extension, so
        // nothing is added to it. It may not be empty either.
        std::string portrait = text(profiles->getData(r, 1));
        if (portrait.empty() || !index.frameVisible(portrait, sheets)) {
            report.add(where, int(r),
                       "portrait '" + portrait + "' is not in the profile or common sheets");
        }
        // The three parts of the name colour, in columns counted from 0. Each is checked by
        // itself, so a row can give up to three findings.
        for (uint32_t column = 5; column <= 7; ++column) {
            std::string_view cell = profiles->getData(r, column);
            int value = cellNumber(cell);
            // Both tests are needed: readsAsNumber turns away cells that are not numbers, the
            // range turns away numbers that do not fit a colour part. 255 passes, 256 and -1 are
            // reported.
            if (!readsAsNumber(cell) || value < 0 || value > 255) {
                report.add(where, int(r), "name colour '" + text(cell) + "' is not 0 to 255");
            }
        }
    }
}

void checkTitleCards(PackIndex& index, const PackSettings& settings, Report& report) {
    const CsvParser* cards = requireTable(index, report, "chapter_name.csv");
    if (!cards) return;
    std::string where = "data/chapter_name.csv";
    SheetSet story = storySheets(true);
    std::set<std::string> named;
    // Gathers all ids before any row is judged, because a row "0" may stand above the プロローグ row
    // that takes its place.
    for (uint32_t r = 1; r < cards->rowCount(); ++r) named.insert(text(cards->getData(r, 0)));
    // The prologue "0" is looked up as プロローグ, and by its id only where no such row is.
    const bool prologueByName = named.count("プロローグ") > 0;
    for (uint32_t r = 1; r < cards->rowCount(); ++r) {
        std::string id = text(cards->getData(r, 0));
        // A row "0" alone is fine, as it is then the one the lookup falls back on; it is reported
        // only when both rows are there.
        if (id == "0" && prologueByName) {
            report.add(where, int(r), "the prologue's card is looked up as プロローグ, not 0");
        }
        std::string picture = text(cards->getData(r, 3));
        if (!picture.empty() && !index.frameVisible(picture + ".png", story)) {
            report.add(where, int(r), "card picture " + picture + ".png is in no story sheet");
        }
    }
    // Chapters start with a card; branches never do.
    for (const std::string& chapter : settings.allChapters()) {
        // Either spelling will do for the prologue. Any other chapter needs a row whose first cell
        // is exactly its id.
        const bool found = chapter == "0" ? prologueByName || named.count("0") : named.count(chapter) > 0;
        if (!found) {
            const std::string id = chapter == "0" ? "プロローグ" : chapter;
            // Row 0, since a card that is absent has no row to point to.
            report.add(where, 0, "no title card for " + id + ": its card is black");
        }
    }
}

// The frames of one animation row, as many as the game looks at.
void checkAnimationFrames(PackIndex& index, Report& report, const SheetSet& sheets, uint32_t row,
                          const std::string& name, const AnimationFrameRange& range) {
    const std::string where = "data/gif_data.csv";
    // Checked first: with the last frame below the first, the loop at the end would run zero times
    // and the row would pass without a word.
    if (range.count() == 0) {
        report.add(where, int(row),
                   "last frame " + std::to_string(range.last) + " is below the first " +
                       std::to_string(range.first) + ": the animation has no frames");
        return;
    }
    // A range that was cut gives this one finding and its frames are not looked up, so a mistyped
    // last frame does not bring a long list of absent pictures.
    if (range.cut) {
        report.add(where, int(row),
                   "more than " + std::to_string(kMostAnimationFrames) +
                       " frames: the game looks at frames " + std::to_string(range.first) +
                       " to " + std::to_string(range.last) + " only");
        return;
    }
    // Both ends are included and the numbers are not padded: the name "rain" with frames 1 to 3
    // looks up rain1.png, rain2.png and rain3.png.
    for (int64_t n = range.first; n <= range.last; ++n) {
        const std::string frame = name + std::to_string(n) + ".png";
        if (!index.frameVisible(frame, sheets))
            report.add(where, int(row), "frame " + frame + " is in no sheet the prologue loads");
    }
}

void checkAnimations(PackIndex& index, Report& report) {
    const CsvParser* animations = tableIfAny(index, report, "gif_data.csv");
    if (!animations) return;
    std::string where = "data/gif_data.csv";
    SheetSet sheets = storySheets(true);
    for (uint32_t r = 1; r < animations->rowCount(); ++r) {
        std::string name = text(animations->getData(r, 0));
        // The name is the stem of the still picture and of every frame, so without it there is
        // nothing to look up.
        if (name.empty()) {
            report.add(where, int(r), "animation without a name");
            continue;
        }
        // The still picture has no number, so it is not one of the frames. The frames are checked
        // even if it is absent.
        if (!index.frameVisible(name + ".png", sheets)) {
            report.add(where, int(r),
                       "still picture " + name +
                           ".png is in no sheet the prologue loads: the background stays as it "
                           "was");
        }
        // Columns 1 and 2 hold the first and the last frame; animationFrameRange turns them into
        // the range that is checked.
        checkAnimationFrames(index, report, sheets, r, name,
                             animationFrameRange(animations->getData(r, 1),
                                                 animations->getData(r, 2)));
    }
}

// What the first line of a table holds when its header is missing.
HeaderLooks headerLooksOf(std::string_view table) {
    // For these tables a number in the first cell of the first line means the header is gone. The
    // others get kAnyText, which leaves out the header check while their quotes and cell counts
    // are still checked. A new table with number ids has to be added here.
    const bool numberIds =
        table == "line_user.csv" || table == "line_message.csv" || table == "twitter_data.csv";
    return numberIds ? HeaderLooks::kNumberIdHeader : HeaderLooks::kAnyText;
}

}  // namespace

void checkText(const CsvParser& table, const std::string& file, Report& report) {
    // A file saved in another encoding (Shift-JIS, a Windows code page) fails on most rows: it
    // is named once, as a whole, with what to do about it.
    constexpr size_t kRowsForWholeFile = 3;
    // Findings are held back here until all rows are read, since their count decides whether the
    // rows or the file as a whole is reported.
    std::vector<Finding> rows;
    // Starts at 0, unlike the checks of the data: the header's text must be UTF-8 as well.
    for (uint32_t r = 0; r < table.rowCount(); ++r) {
        for (uint32_t c = 0; c < table.cellCount(r); ++c) {
            const std::string_view cell = table.getData(r, c);
            // The position found counts from 0 within the cell, and so does the column; the
            // message adds 1 to both, so column 0 is called cell 1.
            if (auto at = engine::firstInvalidUtf8(cell)) {
                rows.push_back({file, int(r),
                                "cell " + std::to_string(c + 1) + " is not valid UTF-8 (byte " +
                                    std::to_string(*at + 1) +
                                    "): the game shows replacement marks there; save the file "
                                    "as UTF-8"});
                // One finding for each row at most, so that the size of `rows` is a count of rows
                // and not of cells.
                break;
            }
        }
    }
    // Two bad rows are reported one by one; three or more become a single finding on row 0, which
    // names the first of them.
    if (rows.size() >= kRowsForWholeFile) {
        report.add(file, 0,
                   "the file is not UTF-8 (" + std::to_string(rows.size()) +
                       " rows hold other bytes, the first on row " +
                       std::to_string(rows.front().row) +
                       "): the game shows replacement marks; save it as UTF-8");
        return;
    }
    for (Finding& finding : rows) report.add(finding.file, finding.row, finding.message);
}

void checkTables(PackIndex& index, const PackSettings& settings, Report& report) {
    for (const char* name : {"line_user.csv", "line_message.csv", "twitter_data.csv",
                             "dictionary.csv", "profile.csv", "chapter_name.csv", "gif_data.csv"}) {
        // An absent table is passed over here without a finding; requireTable reports it below for
        // the tables a pack must have.
        if (const CsvParser* table = index.table(name)) {
            // The index is asked for the bare name, while findings carry the path with "data/" in
            // front, as the checks below write it.
            checkText(*table, std::string("data/") + name, report);
            checkRowShapes(std::string("data/") + name, *table, headerLooksOf(name), report);
        }
    }
    // The pack's settings and words: rows of any length, so only their text is checked here.
    for (const char* name : {"pack_settings.csv", "words.csv"}) {
        if (const CsvParser* table = index.table(name)) checkText(*table, std::string("data/") + name, report);
    }
    // These can run in any order: each fetches its own table and keeps its own set of ids, and
    // checkMessages reads the users for itself.
    checkUsers(index, report);
    checkMessages(index, report);
    checkTimeline(index, report);
    checkDictionary(index, report);
    checkProfiles(index, report);
    checkTitleCards(index, settings, report);
    checkAnimations(index, report);
}

}  // namespace check
