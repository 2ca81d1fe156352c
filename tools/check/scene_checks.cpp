// Scene scripts: which scenes the player can reach, and whether every step of each of them can
// show what it names. Findings carry the script's file and the step's row.
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "engine/core/counted.h"
#include "game/state/SceneIds.h"
#include "game/storydata/ActionNames.h"
#include "game/storydata/CellNumber.h"
#include "game/storydata/GameAction.h"
#include "game/storydata/SceneScript.h"
#include "game/storydata/StepNumbers.h"
#include "tools/check/checks.h"
#include "tools/check/integer_cell.h"
#include "tools/check/screen_frames.h"
#include "tools/check/shape_checks.h"
#include "tools/check/text_fit_checks.h"

namespace check {
namespace {

// Walks the story as a graph of scenes. The queue starts with the chapters of the pack settings,
// and each script with steps adds the scene that follows it and the branches of its choices, an id
// being queued once. A script's rows are parsed in order with the game's own step class and judged
// by shape, condition, kind and the pictures, sounds and table rows they name. The ids of the
// other tables are read before the walk; dictionary terms are gathered during it and compared at
// its end. The text fit checks then take the list of scripts the walk has built.
bool setsBackground(int kind) {
    return kind == 3 || kind == 4 || kind == 5 || kind == 7 || kind == 8 || kind == 9 ||
           (kind >= 15 && kind <= 24);
}

// Where a scene is entered from, for the message when its script is missing.
struct Entry {
    std::string id;
    std::string file;  // referring script, empty for the game's own tables
    // Stays 0 when no row refers to the scene, as for a scene that follows another.
    int row = 0;
    // Worded as a clause, because checkScene puts it in brackets at the end of its message.
    std::string why;
    bool listed = false;  // named by the pack settings (file and row are the settings row)
};

// What the steps refer to in the other tables.
struct Tables {
    std::set<int> messageIds;
    std::set<int> userIds;
    // Also the number of the last valid row, since the header is row 0: 11 rows in the file make
    // 10 posts, rows 1 to 10.
    size_t posts = 0;  // data rows of twitter_data.csv
    std::set<std::string> terms;
    std::string termOnFirstLine;  // what a dictionary without its header line loses
    std::set<std::string> animations;
};

// Collects the first cell of each data row, starting at row 1 because row 0 is the header. Message
// and user ids go through cellNumber here and again at the lookup, so they compare as numbers,
// while terms and animations compare as exact text. A missing table leaves its set empty.
Tables readTables(PackIndex& index) {
    Tables t;
    if (const CsvParser* m = index.table("line_message.csv")) {
        for (uint32_t r = 1; r < m->rowCount(); ++r)
            t.messageIds.insert(cellNumber(m->getData(r, 0)));
    }
    if (const CsvParser* u = index.table("line_user.csv")) {
        for (uint32_t r = 1; r < u->rowCount(); ++r) t.userIds.insert(cellNumber(u->getData(r, 0)));
    }
    if (const CsvParser* p = index.table("twitter_data.csv")) {
        // Without the test for zero, an empty file would give -1, which as a size_t is a huge
        // number of posts, and no timeline range would seem too long.
        t.posts = p->rowCount() > 0 ? p->rowCount() - 1 : 0;
    }
    if (const CsvParser* d = index.table("dictionary.csv")) {
        for (uint32_t r = 1; r < d->rowCount(); ++r) t.terms.insert(std::string(d->getData(r, 0)));
        t.termOnFirstLine = d->getData(0, 0);
    }
    if (const CsvParser* g = index.table("gif_data.csv")) {
        for (uint32_t r = 1; r < g->rowCount(); ++r)
            t.animations.insert(std::string(g->getData(r, 0)));
    }
    return t;
}

class SceneChecker {
  public:
    // Reads the other tables and the settings at once, so the index must be open by then. The
    // opening chapter is taken from the settings member, which therefore has to be declared before
    // it.
    SceneChecker(PackIndex& index, Report& report)
        : index_(index), report_(report), tables_(readTables(index)),
          settings_(readPackSettings()), opening_(settings_.openingChapter()) {}

    // The queue grows while it is being emptied, because checkScene adds the scenes it finds. It
    // still comes to an end, even when choices lead in a circle, since enqueue refuses an id it
    // has seen. The terms are compared last because a later scene may use the longer term.
    void run() {
        enqueueSettingsChapters();
        while (!queue_.empty()) {
            // A copy, not a reference: the next line destroys the front element, and checkScene
            // adds to the same queue.
            Entry entry = queue_.front();
            queue_.pop_front();
            checkScene(entry);
        }
        checkTermsApart();
    }

    // A term is taken as found when its text occurs anywhere in the stored list, so a term
    // inside a longer one never unlocks once the longer one has been found.
    void checkTermsApart() {
        // Compares each used term with the others, so "art" is reported when some step also
        // unlocks "party", at the first row that uses "art". The inner loop stops at the first
        // longer term, which gives at most one finding for a term.
        for (const auto& [term, use] : usedTerms_) {
            for (const auto& [other, otherUse] : usedTerms_) {
                if (other != term && other.find(term) != std::string::npos) {
                    add(use.first, use.second,
                        "dictionary term '" + term + "' is part of '" + other + "' (" +
                            otherUse.first + ":" + std::to_string(otherUse.second) +
                            "): once that one is found, this one never unlocks");
                    break;
                }
            }
        }
    }

    // The scenes whose scripts were read, for the text fit checks.
    const std::vector<MeasuredScene>& measuredScenes() const { return measured_; }

  private:
    // The chapters the pack settings list, the opening first: each must have a script. Without a
    // settings file the demo's chapters stand in, and the messages name the scripts themselves.
    void enqueueSettingsChapters() {
        // Decides how a missing script is reported. With a settings file the entry carries its
        // name and the chapter's row and is marked as listed; without one the file stays empty and
        // the finding goes to the script itself.
        const bool ownSettings = index_.fileExists(PackSettings::kFile);
        for (const std::string& id : settings_.allChapters()) {
            const std::string why = id == opening_ ? "the story starts there"
                                                   : "the pack settings list it as a chapter";
            if (ownSettings) {
                enqueue({id, PackSettings::kFile, rowOf(id), why, true});
            } else {
                enqueue({id, "", 0, why + " (the demo's chapters: the pack has no " +
                                        PackSettings::kFile + ")"});
            }
        }
    }

    int rowOf(const std::string& chapter) const {
        auto it = settings_.chapterRows.find(chapter);
        // A chapter without a recorded row gets 0, the same value that findings about a whole file
        // use.
        return it == settings_.chapterRows.end() ? 0 : it->second;
    }

    bool isOpening(const std::string& scene) const { return scene == opening_; }

    void enqueue(Entry entry) {
        // The first referrer wins: later references to the same id are dropped, so a missing
        // script is reported once, with the reason that came first. Settings chapters are queued
        // before the walk, so a chapter that a choice also leads to is reported as a chapter.
        if (entry.id.empty() || !seen_.insert(entry.id).second) return;
        queue_.push_back(std::move(entry));
    }

    void add(const std::string& file, int row, const std::string& message) {
        report_.add(file, row, message);
    }

    // A table a step reads: when the pack has none, it is reported once, at its first user.
    void needTable(const std::string& name, const std::string& file, int row) {
        // The insert happens only when the table is missing, and its result tells whether this is
        // the first step to need it. Later users of the same table add nothing.
        if (index_.table(name) || !missingTables_.insert(name).second) return;
        add("data/" + name, 0, "table missing (" + file + ":" + std::to_string(row) + " needs it)");
    }

    // Opens the script, queues the scene that follows and then checks the rows. A scene whose id
    // names no file, whose script does not open or whose script has no steps is reported and left
    // there, so nothing is queued on its account.
    void checkScene(const Entry& entry) {
        std::string file = sceneScriptFile(entry.id);
        if (file.empty()) {
            add(entry.file.empty() ? "data" : entry.file, entry.row,
                "scene id '" + entry.id + "' cannot name a script file");
            return;
        }
        CsvParser parser(",");
        // The finding goes where the mistake can be mended: to the settings row for a listed
        // chapter, to the script's own name for a scene reached through the game's order, and to
        // the choice's row for a branch.
        if (!openSceneScript(parser, entry.id)) {
            if (entry.listed) {
                add(entry.file, entry.row,
                    "script missing: chapter " + entry.id + " has no " + file + " (" + entry.why +
                        ")");
            } else if (entry.file.empty()) {
                add(file, 0,
                    "script missing: scene " + entry.id + " is reachable (" + entry.why + ")");
            } else {
                add(entry.file, entry.row,
                    "choice leads to scene " + entry.id + ", whose script " + file +
                        " cannot be opened");
            }
            return;
        }
        // Row 0 is the header, so a script needs at least two rows to have one step.
        if (parser.rowCount() < 2) {
            if (entry.file.empty() || entry.listed) {
                add(file, 0, "script has no steps: scene " + entry.id + " shows nothing");
            } else {
                add(entry.file, entry.row,
                    "choice leads to scene " + entry.id + ", whose script " + file +
                        " has no steps");
            }
        }
        checkText(parser, file, report_);
        const std::set<uint32_t> misshapen =
            checkRowShapes(file, parser, HeaderLooks::kScriptHeader, report_);
        // The misshapen rows go along with the scene, so the text fit checks know which rows were
        // already reported.
        measured_.push_back({entry.id, file, misshapen});
        std::string next = scene_ids::nextAfter(entry.id, settings_);
        // Queued before the rows are read, so the following scene comes ahead of this scene's
        // branches. If a choice also leads to it, the reason given is that it follows.
        if (!next.empty()) enqueue({next, "", 0, "it follows scene " + entry.id});

        GameAction* step = GameAction::create();
        // Balanced by the release after the loop. The loop has no early return, and one added
        // there would have to release the step too.
        step->retain();
        // No row comes before the first step, so 0 stands in for its kind. As that is not a
        // choice, condition 0 in row 1 is reported.
        int previousKind = 0;
        for (uint32_t r = 1; r < parser.rowCount(); ++r) {
            // Misshapen rows are parsed as well, although their cells are not checked, because the
            // next row's condition is judged by this row's kind.
            step->parseDataFromCSV(&parser, int(r));
            // A row whose shape is wrong is named once; its cells would only tell symptoms.
            if (!misshapen.count(r)) checkStep(entry.id, file, parser, r, *step, previousKind);
            previousKind = int(step->getActionId());
        }
        step->release();
    }

    // An empty row, or one cut by a comma, gets a single finding and nothing more, since its other
    // cells would only repeat the same mistake. For other rows the checks add up, so one row can
    // give several findings.
    void checkStep(const std::string& scene, const std::string& file, const CsvParser& parser,
                   uint32_t r, GameAction& step, int previousKind) {
        int row = int(r);
        if (parser.cellCount(r) == 0) {
            add(file, row, "empty row: no passage leads to it, so the story stops here");
            return;
        }
        if (textCutByComma(file, parser, r)) return;
        // A row cut short lacks its condition too, and the message on that names the cause.
        if (parser.cellCount(r) > 3) checkKindCell(file, row, parser.getData(r, 3));
        std::string_view conditionCell = parser.getData(r, 4);
        int condition = step.getConditionId();
        bool knownCondition = condition == 0 || condition == 1 || condition == 2 ||
                              condition == 3 || condition == 4 || condition == 6;
        // The cell's text is looked at as well as the parsed number, because a word could read as
        // 0 and pass for a known condition. A 5 is a number but no passage, so it is reported
        // here, while an empty cell goes on to the test for 0.
        if (!conditionCell.empty() && (!readsAsNumber(conditionCell) || !knownCondition)) {
            add(file, row,
                "conditionId '" + std::string(conditionCell) +
                    "' is not a known passage (0, 1, 2, 3, 4, 6): taps never reach "
                    "this step");
        } else if (condition == 0 && previousKind != int(ActionId::Choice)) {
            add(file, row, noPassageMessage(parser, r));
        }
        checkCommon(scene, file, parser, r, step);
        checkKind(scene, file, parser, r, step);
    }

    // A comma in a text that is not in double quotes moves every later cell one place on: the
    // kind cell then holds the end of the text, and the condition cell the kind. Said once, as
    // the cause, instead of what each moved cell reads as.
    bool textCutByComma(const std::string& file, const CsvParser& parser, uint32_t r) {
        // All four signs are needed: the kind cell has content, has no leading number and is no
        // kind's name, and the next cell starts with a number. A text "Well, yes" of kind 1 leaves
        // " yes" in the kind cell and "1" in the condition cell, so it is caught. A kind written
        // as a word is left to checkKindCell.
        const std::string_view kindCell = parser.getData(r, 3);
        if (kindCell.empty() || leadingNumber(kindCell) || actionNamed(kindCell) ||
            !leadingNumber(parser.getData(r, 4)))
            return false;
        add(file, int(r),
            "the kind cell holds '" + std::string(kindCell) +
                "' and the cell after it a number: an unquoted comma in the text? A text "
                "holding a comma goes in double quotes");
        return true;
    }

    // The kind cell as the game reads it: a number from its leading digits; an empty cell or a
    // word reads as 0, a step that only sets the stage.
    void checkKindCell(const std::string& file, int row, std::string_view cell) {
        // Finds the number without judging it, so the branches can tell an empty cell, a word and
        // a number out of range apart. A kind's name gets its number in the message; 28 or -2 is
        // reported as unknown.
        const std::optional<int> kind = leadingNumber(cell);
        if (cell.empty()) {
            add(file, row,
                "the kind cell (column 4) is empty: it reads as 0, a step that shows no text "
                "(write 0 if that is meant)");
        } else if (!kind) {
            const std::optional<ActionId> named = actionNamed(cell);
            add(file, row,
                named ? "kind '" + std::string(cell) + "' is written as a word: the kind cell " +
                            "holds a number, write " + std::to_string(int(*named))
                      : "actionId '" + std::string(cell) +
                            "' is not a number: it reads as 0 and the step does nothing (kinds "
                            "are -1 to 27)");
        } else if (*kind < -1 || *kind > 27) {
            add(file, row,
                "actionId '" + std::string(cell) +
                    "' is not a known kind (-1 to 27): the step does nothing");
        }
    }

    // Why no tap or timer leads to a step whose condition reads as 0, by what its row holds.
    static std::string noPassageMessage(const CsvParser& parser, uint32_t r) {
        // The cell count is tested before the cell, so a row that was cut short is named as such
        // and not as one with an empty condition. The condition is the fifth cell, so four cells
        // or fewer cannot hold it.
        const size_t cells = parser.cellCount(r);
        if (cells <= 4) {
            return "only " + std::to_string(cells) + " cells (the header has " +
                   std::to_string(parser.cellCount(0)) +
                   "): the condition cell is missing, so no tap or timer leads to this step "
                   "(a line break in a text that is not in double quotes cuts a row in two)";
        }
        if (parser.getData(r, 4).empty()) {
            return "the condition cell (column 5) is empty: it reads as 0, so no tap or timer "
                   "leads to this step (write 1 for a tap)";
        }
        return "condition 0: no tap or timer leads to this step, so the story stops before it "
               "(only the row after a choice may have it)";
    }

    // Checks the cells that a step of any kind may fill: two silhouettes, music, a sound and a
    // dictionary term. Each is optional, and an empty one is skipped without a finding.
    void checkCommon(const std::string& scene, const std::string& file, const CsvParser& parser,
                     uint32_t r, GameAction& step) {
        int row = int(r);
        // The opening scene has its own set of loaded sheets, so the same silhouette can be
        // visible there and not in another scene, or the other way round.
        SheetSet sheets = storySheets(isOpening(scene));
        for (uint32_t column : {6u, 7u}) {
            std::string code(parser.getData(r, column));
            if (code.empty()) continue;
            std::string frame = GameAction::getSilhouetteImage(code);
            // An empty name means that the code stands for no silhouette, which is a mistake in
            // the cell; a name that is not visible is a gap in the pack's pictures.
            if (frame.empty()) {
                add(file, row,
                    "silhouette code '" + code + "' is not 1 to 10: no silhouette shows");
            } else if (!index_.frameVisible(frame, sheets)) {
                add(file, row, "silhouette " + frame + " is in no story sheet");
            }
        }
        if (!step.getBGMName().empty()) {
            // The flag selects the music test, which is stricter than the one for effects: the
            // file has to play as a stream as well as load.
            const std::string problem = index_.soundProblem(step.getBGMName(), true);
            if (!problem.empty()) add(file, row, "music " + step.getBGMName() + " " + problem);
        }
        if (!step.getSEName().empty()) {
            const std::string problem = index_.soundProblem(step.getSEName(), false);
            if (!problem.empty()) add(file, row, "sound " + step.getSEName() + " " + problem);
        }
        const std::string term = step.getDictionaryWord();
        if (!term.empty()) {
            needTable("dictionary.csv", file, row);
            if (term.find('_') != std::string::npos) {
                add(file, row,
                    "dictionary term '" + term +
                        "' contains '_', which separates the "
                        "stored terms");
            } else if (!tables_.terms.count(term) && term == tables_.termOnFirstLine) {
                add(file, row,
                    "dictionary term '" + term +
                        "' is on the first line of dictionary.csv, which the game skips as the "
                        "header: is the header line missing?");
            } else if (!tables_.terms.count(term)) {
                add(file, row, "dictionary term '" + term + "' is not in dictionary.csv");
            }
            // emplace leaves an existing entry alone, so the map keeps the first row that uses a
            // term. Terms reported above are recorded too and take part in the later comparison.
            usedTerms_.emplace(term, std::make_pair(file, row));
        }
    }

    void requirePicture(const std::string& scene, const std::string& file, int row,
                        const std::string& frame, const std::string& what) {
        if (!index_.frameVisible(frame, storySheets(isOpening(scene)))) {
            add(file, row, what + " " + frame + " is in no story sheet");
        }
    }

    // The background is tested ahead of the switch because many kinds share it; the switch then
    // tests what is peculiar to one kind. A step without an image gets no background finding.
    void checkKind(const std::string& scene, const std::string& file, const CsvParser& parser,
                   uint32_t r, GameAction& step) {
        int row = int(r);
        int kind = int(step.getActionId());
        std::string image = step.getImageId();
        std::string text = step.getText();
        if (setsBackground(kind) && !image.empty()) {
            requirePicture(scene, file, row, image + ".png", "background");
        }
        switch (step.getActionId()) {
            case ActionId::OpenChat:
            case ActionId::ChatMessageArrives:
            case ActionId::ChatNotification: {
                needTable("line_message.csv", file, row);
                needTable("line_user.csv", file, row);
                // Drops the leading word and keeps the rest as the message number: "abcde12"
                // leaves "12", which is looked up as 12.
                std::string number(afterCharacters(text, kChatWordCharacters));
                if (!readsAsNumber(number)) {
                    add(file, row,
                        "chat step text '" + text +
                            "' is not a five-letter word and a message number");
                } else if (!tables_.messageIds.count(cellNumber(number))) {
                    add(file, row, "message " + number + " is not in line_message.csv");
                }
                break;
            }
            case ActionId::ShowPicture:
                if (!image.empty()) requirePicture(scene, file, row, image + ".png", "picture");
                break;
            case ActionId::OpenChatList:
                if (image.empty())
                    add(file, row, "conversation-list step names no picture");
                else
                    requirePicture(scene, file, row, image + ".png", "conversation-list picture");
                break;
            case ActionId::OpenWebSearch:
                if (text.empty()) add(file, row, "web search without a query");
                if (image.empty())
                    add(file, row, "web search names no result picture");
                else
                    requirePicture(scene, file, row, image + ".png", "search result");
                break;
            case ActionId::PlayAnimation:
                // The tests run from the plainest mistake to the subtlest, and one finding is
                // given: no name, a name not in the table, then a known animation used outside the
                // opening scene.
                needTable("gif_data.csv", file, row);
                if (image.empty()) {
                    add(file, row, "animation step names no animation: nothing plays");
                } else if (!tables_.animations.count(image)) {
                    add(file, row, "animation " + image + " is not in gif_data.csv");
                } else if (!isOpening(scene)) {
                    add(file, row,
                        "animation " + image +
                            ": its frames are only loaded for the prologue (scene " +
                            opening_ + ")");
                }
                break;
            case ActionId::OpenTimelineWithSplash:
            case ActionId::OpenTimeline:
                needTable("twitter_data.csv", file, row);
                checkTimelineRange(file, row, text);
                break;
            case ActionId::SetCurrentUser:
                needTable("line_user.csv", file, row);
                if (!readsAsNumber(text))
                    add(file, row, "user step text '" + text + "' is not a user id");
                else if (!tables_.userIds.count(cellNumber(text)))
                    add(file, row, "user " + text + " is not in line_user.csv");
                break;
            case ActionId::Choice:
                checkChoice(scene, file, parser, r, step);
                break;
            case ActionId::EndOfScene:
                // The last row has index rowCount - 1. In a script of 10 rows, an end-of-scene
                // step in row 9 is fine and one in row 8 is reported.
                if (r + 1 < parser.rowCount()) {
                    add(file, row, "rows after an end-of-scene step are never shown");
                }
                break;
            default:
                break;
        }
    }

    // Splits the text and compares the range with the posts. "abcdefg_3_8" leaves "3_8" after the
    // word, which gives 3 and 8. The tests after the split are independent, so one range may get
    // more than one finding.
    void checkTimelineRange(const std::string& file, int row, const std::string& text) {
        // Counted in characters, as the game reads it: a word of seven, '_', FIRST, '_', LAST.
        const std::string_view rows = afterCharacters(text, kTimelineWordCharacters);
        const std::string_view word = std::string_view(text).substr(0, text.size() - rows.size());
        const size_t second = rows.find('_');
        // The word part includes its closing '_', hence the look at its last character. It is read
        // only when rows is not empty; if a separator is lacking, the first number stays empty.
        std::string first = !rows.empty() && word.back() == '_' && second != std::string::npos
                                ? std::string(rows.substr(0, second))
                                : std::string();
        // The test for npos matters: npos + 1 wraps to 0, so a text without the second '_' would
        // hand over all of rows as the last number.
        std::string last =
            second != std::string::npos ? std::string(rows.substr(second + 1)) : std::string();
        if (!readsAsNumber(first) || !readsAsNumber(last)) {
            add(file, row, "timeline step text '" + text + "' is not WORD7_FIRST_LAST");
            return;
        }
        // The timeline reads rows from 1 to one past the end of the file; the first not below
        // the last shows the last alone.
        int a = cellNumber(first), b = cellNumber(last);
        const std::string range = "timeline rows " + first + " to " + last;
        // The smaller of the two is tested, so a 0 is caught on either side of the range.
        if (std::min(a, b) < 1) {
            add(file, row, range + " reach below row 1: the list starts at row 1 instead");
        }
        // The test for b >= 1 comes first because a negative number turned into a size_t is huge
        // and would be reported as past the end. With 10 posts, a last row of 10 passes and 11 is
        // reported.
        if (b >= 1 && size_t(b) > tables_.posts) {
            add(file, row,
                range + " are outside twitter_data.csv (" + std::to_string(tables_.posts) +
                    " posts): the list ends on an empty post");
        }
        // A range of 12 to 5 shows row 5 alone. A last row below 1 is left to the finding above.
        if (a > b && b >= 1) {
            add(file, row, range + ": the first is above the last, so only row " + last + " shows");
        }
    }

    // The row after the choice decides which rule the two branches must meet: coming back to this
    // scene or ending the chapter. Both branches are queued even when they break that rule, so
    // their own scripts are checked as well.
    void checkChoice(const std::string& scene, const std::string& file, const CsvParser& parser,
                     uint32_t r, GameAction& step) {
        int row = int(r);
        if (step.getChoiceOne().empty() || step.getChoiceTwo().empty()) {
            add(file, row, "choice with an empty button caption");
        }
        // The parent resumes after the branch only when a real step follows the choice.
        int nextKind = r + 1 < parser.rowCount() ? cellNumber(parser.getData(r + 1, 3)) : 0;
        // Comes down to kinds 1 to 27: 0, -1 and unknown numbers do not bring the story back.
        bool returns = nextKind != 0 && nextKind != -1 && nextKind >= -1 && nextKind <= 27;
        for (const std::string& branch : {step.getFileOne(), step.getFileTwo()}) {
            // An empty id is reported here because enqueue drops it without a word.
            if (branch.empty()) {
                add(file, row, "choice button leads to no scene");
                continue;
            }
            if (returns) {
                checkBranchReturns(scene, file, row, branch);
            } else {
                checkBranchEndsChapter(scene, file, row, branch);
            }
            enqueue({branch, file, row, "a choice leads there"});
        }
    }

    // A choice with rows after it: the story comes back to the row after the choice only when
    // the branch's id is this scene's id and one more character.
    void checkBranchReturns(const std::string& scene, const std::string& file, int row,
                            const std::string& branch) {
        // For a choice in scene 12, branch 12A passes when its parent comes out as 12. If the
        // parent is another scene, the finding names it; if there is none, it says that the rows
        // after the choice are lost.
        const std::string parent = scene_ids::parentOf(branch, settings_);
        if (parent == scene) return;
        if (!parent.empty()) {
            add(file, row,
                "after branch " + branch + " the story returns to scene '" + parent + "', not to " +
                    scene + " (a branch returns to the scene whose id is its own without the last "
                    "character)");
            return;
        }
        add(file, row,
            "branch " + branch + " never returns to scene " + scene +
                ": a branch comes back after its end only when its id is its parent's id and one "
                "more character (" + scene + "A, say); as it is, the chapter ends with the branch "
                "and the rows after the choice never play");
    }

    // A choice without rows after it: the branch ends the chapter, and the end-of-chapter screen
    // leads on to what follows the branch.
    void checkBranchEndsChapter(const std::string& scene, const std::string& file, int row,
                                const std::string& branch) {
        // Membership in a chapter is tested first. What follows the branch is compared only for
        // one that has a chapter, and the finding is given when that is the very scene holding the
        // choice, which would play the chapter in a loop.
        if (scene_ids::chapterOf(branch, settings_).empty()) {
            add(file, row,
                "branch " + branch + " ends the chapter but belongs to no chapter of the pack "
                "settings: the story starts again from the opening (" + opening_ + ") after it");
        } else if (scene_ids::nextAfter(branch, settings_) == scene) {
            add(file, row,
                "branch " + branch + " ends the chapter and is followed by scene " + scene +
                    " again: the chapter repeats");
        }
    }

    // The index and the report belong to the caller and have to outlive the checker.
    PackIndex& index_;
    Report& report_;
    Tables tables_;
    PackSettings settings_;
    std::string opening_;
    // Ids are added when queued and stay for the whole walk, which is what makes enqueue refuse
    // repeats.
    std::set<std::string> seen_;
    // Taken from the front and filled at the back, so scenes are checked in the order in which
    // they were found.
    std::deque<Entry> queue_;
    std::map<std::string, std::pair<std::string, int>> usedTerms_;  // term -> first use
    std::vector<MeasuredScene> measured_;
    std::set<std::string> missingTables_;                              // reported once each
};

}  // namespace

// The text fit checks come after the walk because the walk fills the list they read. They get it
// by reference, so the checker has to stay alive until they return. The release pool is drained
// after each of the two stages, so that what the first one left there does not wait for the
// second.
void checkScenes(PackIndex& index, Report& report) {
    SceneChecker checker(index, report);
    checker.run();
    engine::ReleasePool::current().drain();
    checkTextFits(checker.measuredScenes(), report);
    engine::ReleasePool::current().drain();
}

}  // namespace check
