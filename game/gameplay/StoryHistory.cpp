// StoryHistory: the way through the chapter from the stored progress, the entries of its rows,
// the choices taken, and going back to an entry.
#include "game/gameplay/StoryHistory.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "engine/core/counted.h"
#include "engine/services/persistent_store.h"
#include "game/base/StepText.h"
#include "game/gameplay/BacklogChat.h"
#include "game/gameplay/BacklogEntries.h"
#include "game/gameplay/ReadSteps.h"
#include "game/gameplay/StoryRollback.h"
#include "game/phone/Layer_ListTwitterTweet.h"
#include "game/phone/TwitterData.h"
#include "game/state/GameController.h"
#include "game/state/SceneIds.h"
#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/GameAction.h"
#include "game/storydata/SceneScriptCache.h"
#include "game/storydata/StepNumbers.h"

namespace {

constexpr const char* kChoiceKeyPrefix = "story_choice_taken_";
// isChoiceRow reads this one cell, so the scans for choices need not parse each whole row into a
// GameAction.
constexpr uint32_t kKindColumn = 3;

std::string choiceKey(const std::string& scene, int step) {
    return kChoiceKeyPrefix + scene + "#" + std::to_string(step);
}

// The last row of a script (row 0 is its header).
int lastRowOf(const CsvParser& script) {
    // The count is capped before it is narrowed to int. Five rows give 4; a script with only its
    // header, or with nothing, gives 0, and the loops that start at row 1 then do not run.
    return script.rowCount() > 1 ? static_cast<int>(std::min<size_t>(script.rowCount() - 1, INT_MAX))
                                 : 0;
}

bool isChoiceRow(const CsvParser& script, int row) {
    return actionIdFromNumber(cellNumber(script.getData(static_cast<uint32_t>(row), kKindColumn))) ==
           ActionId::Choice;
}

// The branch recorded at a choice row, when it is one of the two the row names.
std::string branchTakenAt(const CsvParser& script, const std::string& scene, int row) {
    std::string branch = choiceTaken(scene, row);
    if (branch.empty()) return {};
    engine::Retained<GameAction> choice(GameAction::create());
    choice->parseDataFromCSV(&script, row);
    // A recorded name that matches neither file of the row counts as no record, so a stale entry
    // cannot splice an unrelated scene into the way.
    if (branch != choice->getFileOne() && branch != choice->getFileTwo()) return {};
    return branch;
}

// Appends the rows 1 to `last` of `scene`, with the branch taken at each choice before `last`
// between the rows before and after it.
void appendWayThrough(std::vector<HistoryStretch>& way, const std::string& scene, int last) {
    std::shared_ptr<const CsvParser> script = SceneScriptCache::instance().open(scene);
    if (!script) return;
    // The stored step may lie past the end of the script, so it is cut to the last row before any
    // stretch is built from it.
    last = std::min(last, lastRowOf(*script));
    auto& game = GameController::getInstance();
    int first = 1;
    // A choice on `last` itself is not split here: either it still waits, or its branch is the
    // scene being played, which chapterWay appends as the next stretch.
    for (int row = 1; row < last; ++row) {
        if (!isChoiceRow(*script, row)) continue;
        const std::string branch = branchTakenAt(*script, scene, row);
        // With no usable record, or a choice that leads on within the same scene, the rows stay in
        // one stretch and are read straight across the choice.
        if (branch.empty() || branch == scene) continue;
        std::shared_ptr<const CsvParser> branchScript = SceneScriptCache::instance().open(branch);
        if (!branchScript) continue;
        // The stretch ends on the choice row itself, and the rows after the branch start one below
        // it. With a choice on row 4, B read to step 6 and `last` 8, scene A gives A 1-4, B 1-6, A
        // 5-8.
        way.push_back({scene, first, row});
        const int branchLast =
            std::min(game.getCurrentGameStepInScene(branch), lastRowOf(*branchScript));
        // A branch without a stored step adds no stretch, yet the parent is still cut in two at
        // the choice.
        if (branchLast >= 1) way.push_back({branch, 1, branchLast});
        first = row + 1;
    }
    // Inside the loop `first` is at most `last`, because the loop stops one row short. The test
    // fails only when `last` is below 1, and then nothing is appended.
    if (first <= last) way.push_back({scene, first, last});
}

// The timeline's posts, read once per history.
class TimelinePosts {
  public:
    // The posts of a timeline step's rows, first row first.
    std::vector<engine::Retained<TwitterData>> of(const std::string& stepText) {
        // The file is opened at the first timeline step met, so a history without one does not
        // read it.
        if (!file_) {
            file_ = std::make_unique<CsvParser>(",");
            file_->openFile(TwitterData::kFileName, "\n");
        }
        const TimelineRows asked = timelineRowsOf(stepText);
        const auto rows =
            Layer_ListTwitterTweet::boundedRows(asked.first, asked.last, lastRowOf(*file_));
        std::vector<engine::Retained<TwitterData>> posts;
        for (int row = rows.first; row <= rows.last; ++row) {
            engine::Retained<TwitterData> post(TwitterData::create());
            post->parseDataFromCSV(file_.get(), row);
            posts.push_back(post);
        }
        return posts;
    }

  private:
    std::unique_ptr<CsvParser> file_;
};

// What one run of chapterHistory shares across its stretches, so the timeline file is opened at
// most once and the player's name is fetched once.
struct Readers {
    BacklogChat chat;
    TimelinePosts timeline;
    std::string playerName;
};

// The option of the choice on `row` that leads into `next`, the scene read after it; empty when
// the choice still waits.
std::string optionLeadingTo(const GameAction& choice, const std::string& next) {
    // The first file is compared first, so if both options name the same scene the first option is
    // the one given.
    if (next.empty()) return {};
    if (next == choice.getFileOne()) return choice.getChoiceOne();
    if (next == choice.getFileTwo()) return choice.getChoiceTwo();
    return {};
}

// Turns one parsed row into no entry, one entry, or one per post for a timeline. Kinds not handled
// below add nothing, so a row can be read without showing in the log.
void appendEntriesOf(std::vector<HistoryEntry>& entries, const GameAction& step,
                     const HistoryStretch& where, int row, const std::string& nextScene,
                     read_steps::FirstReadsInThisPlay& firstReads, Readers& readers) {
    using Kind = HistoryEntry::Kind;
    const ActionId kind = step.getActionId();
    HistoryEntry entry;
    entry.scene = where.scene;
    entry.step = row;
    entry.firstReadNow = firstReads.contains(row);
    const std::string& name = readers.playerName;
    const BacklogChatLookup chat = [&readers](int id) { return readers.chat.line(id); };

    if (kind == ActionId::Talk || isChatStep(kind) || isVeilTextStep(kind)) {
        const StoryLine line = storyLineOf(step, chat, name);
        // A veil step without text leaves no entry; a talk or chat step is kept even when its text
        // is empty.
        if (isVeilTextStep(kind) && line.text.empty()) return;
        // The notification is tested ahead of isChatStep, so it gets its own kind whatever
        // isChatStep answers for it.
        entry.kind = kind == ActionId::Talk             ? Kind::Talk
                     : kind == ActionId::ChatNotification ? Kind::Notification
                     : isChatStep(kind)                 ? Kind::Chat
                                                        : Kind::Veil;
        entry.speaker = line.speaker;
        entry.text = line.text;
        entries.push_back(std::move(entry));
    } else if (kind == ActionId::Choice) {
        entry.kind = Kind::Choice;
        entry.text = withPlayerName(step.getText(), name);
        // Only a choice that closes its stretch has the next scene right after it. In A 1-4, B 1-6
        // the choice on row 4 gets the option leading to B; a choice in the middle of a stretch,
        // or at the end of the way, keeps an empty option.
        if (row == where.last) entry.option = withPlayerName(optionLeadingTo(step, nextScene), name);
        entries.push_back(std::move(entry));
    } else if (kind == ActionId::OpenWebSearch) {
        entry.kind = Kind::Search;
        entry.text = withPlayerName(step.getText(), name);
        entries.push_back(std::move(entry));
    } else if (kind == ActionId::OpenTimeline || kind == ActionId::OpenTimelineWithSplash) {
        for (const auto& post : readers.timeline.of(step.getText())) {
            // Each post starts from a copy of the common entry, so all posts of the step share its
            // scene, row and first-read mark.
            HistoryEntry postEntry = entry;
            postEntry.kind = Kind::Timeline;
            postEntry.speaker = withPlayerName(post->getUserName(), name);
            postEntry.text = withPlayerName(post->getMessageText(), name);
            entries.push_back(std::move(postEntry));
        }
    }
}

}  // namespace

std::vector<HistoryStretch> chapterWay() {
    auto& game = GameController::getInstance();
    const std::string scene = game.getCurrentGameScene();
    const int step = game.getCurrentGameStepInScene(scene);
    std::vector<HistoryStretch> way;
    // Without a stored step the way is empty, and so are the history and the saved choices built
    // from it.
    if (step < 1) return way;
    // In a branch, the parent's rows up to the choice that led here come first; its stored step
    // went one past the choice when the branch is to return into it.
    const std::string parent = scene_ids::parentOf(scene);
    if (!parent.empty()) {
        const int parentStep = game.getCurrentGameStepInScene(parent);
        // For a choice on row 7 the parent's stored step is 8 when the story is to return there
        // and 7 when it is not; both give 7. restoreChoicesOnWay and storeReturnTo write the
        // parent's step by this same rule, so the three must change together.
        const int choice = game.needBackToMainChapter() ? parentStep - 1 : parentStep;
        if (choice >= 1) appendWayThrough(way, parent, choice);
    }
    appendWayThrough(way, scene, step);
    return way;
}

std::vector<HistoryEntry> chapterHistory() {
    const std::vector<HistoryStretch> way = chapterWay();
    std::vector<HistoryEntry> entries;
    Readers readers;
    readers.playerName = GameController::getInstance().getUserName();
    // One action object is parsed anew for each row; the entries hold their own strings, so they
    // do not depend on it afterwards.
    engine::Retained<GameAction> step(GameAction::create());
    for (size_t i = 0; i < way.size(); ++i) {
        const HistoryStretch& where = way[i];
        std::shared_ptr<const CsvParser> script = SceneScriptCache::instance().open(where.scene);
        if (!script) continue;
        // Empty for the last stretch, which optionLeadingTo takes as a choice still waiting.
        const std::string next = i + 1 < way.size() ? way[i + 1].scene : std::string();
        // Made anew for each stretch because its cached blocks belong to one scene.
        read_steps::FirstReadsInThisPlay firstReads(where.scene);
        for (int row = where.first; row <= where.last; ++row) {
            step->parseDataFromCSV(script.get(), row);
            appendEntriesOf(entries, *step, where, row, next, firstReads, readers);
        }
    }
    return entries;
}

// Choosing again at the same row replaces the earlier branch, so a choice has at most one
// recorded.
void recordChoiceTaken(const std::string& scene, int step, const std::string& branch) {
    engine::PersistentStore::instance().setString(choiceKey(scene, step), branch);
}

std::string choiceTaken(const std::string& scene, int step) {
    return engine::PersistentStore::instance().getString(choiceKey(scene, step));
}

std::string choicesOnWay() {
    const std::vector<HistoryStretch> way = chapterWay();
    std::string text;
    for (size_t i = 1; i < way.size(); ++i) {
        const HistoryStretch& before = way[i - 1];
        const HistoryStretch& branch = way[i];
        // A branch is a change of scene that starts at row 1. The return to a parent starts one
        // past its choice, at row 2 or later, and is passed over: A 1-4, B 1-6, A 5-8 gives
        // "A#4=B@6".
        if (branch.scene == before.scene || branch.first != 1) continue;
        if (!text.empty()) text += ';';
        text += before.scene + "#" + std::to_string(before.last) + "=" + branch.scene + "@" +
                std::to_string(branch.last);
    }
    return text;
}

// The current scene and the return flag must already be those of the save, since they decide below
// which scene's step is written.
void restoreChoicesOnWay(const std::string& text) {
    auto& game = GameController::getInstance();
    auto commit = game.batch();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        start = end + 1;
        const size_t hash = item.rfind('#');
        // The search starts at the '#', so an equals sign inside the scene's name is not taken for
        // the separator. "A#4=B@6" splits into scene A, row 4, branch B and last step 6.
        const size_t equals = item.find('=', hash == std::string::npos ? 0 : hash);
        const size_t at = item.rfind('@');
        if (hash == std::string::npos || equals == std::string::npos ||
            at == std::string::npos || at < equals)
            continue;  // not written by choicesOnWay: left out
        const std::string scene = item.substr(0, hash);
        const int row = cellNumber(item.substr(hash + 1, equals - hash - 1));
        const std::string branch = item.substr(equals + 1, at - equals - 1);
        const int last = cellNumber(item.substr(at + 1));
        if (scene.empty() || branch.empty() || row < 1 || last < 1) continue;
        recordChoiceTaken(scene, row, branch);
        // A branch already left gets back its last step, which appendWayThrough uses as the end of
        // its stretch. The branch being played keeps the step it has, and its parent is placed
        // instead.
        if (branch != game.getCurrentGameScene()) {
            game.setCurrentGameStepInScene(last, branch);
        } else {
            // In the branch: the parent stands at its choice, or one past it to return there.
            game.setCurrentGameStepInScene(game.needBackToMainChapter() ? row + 1 : row, scene);
        }
    }
}

void beginChapterPlay(const std::string& scene) {
    std::shared_ptr<const CsvParser> script = SceneScriptCache::instance().open(scene);
    if (!script) return;
    const int last = lastRowOf(*script);
    // The last row serves as the row count, as the header is no step. With 1,500 steps,
    // startNewPlay clears two blocks.
    read_steps::startNewPlay(scene, last);
    engine::Retained<GameAction> choice(GameAction::create());
    for (int row = 1; row <= last; ++row) {
        if (!isChoiceRow(*script, row)) continue;
        choice->parseDataFromCSV(script.get(), row);
        for (const std::string& branch : {choice->getFileOne(), choice->getFileTwo()}) {
            // A branch that names the scene itself was cleared above already.
            if (branch.empty() || branch == scene) continue;
            if (auto branchScript = SceneScriptCache::instance().open(branch)) {
                read_steps::startNewPlay(branch, lastRowOf(*branchScript));
            }
        }
    }
}

bool storeReturnTo(const std::string& scene, int step) {
    const std::vector<HistoryStretch> way = chapterWay();
    // The latest stretch holding the step: a parent read before and after its branch is found
    // in the stretch the step belongs to.
    auto found = std::find_if(way.rbegin(), way.rend(), [&](const HistoryStretch& s) {
        return s.scene == scene && step >= s.first && step <= s.last;
    });
    if (found == way.rend()) return false;
    auto& game = GameController::getInstance();
    const std::string current = game.getCurrentGameScene();
    auto commit = game.batch();
    if (scene == current) {
        storeStepBack({scene, step, false});
    } else if (scene == scene_ids::parentOf(current)) {
        storeStepBack({scene, step, true});
    } else {
        // Back into the branch taken at the parent's choice, the stretch before it: the parent
        // is to resume at the row after the choice once the branch has ended, as after choosing.
        if (found + 1 == way.rend()) return false;
        const HistoryStretch& parent = *(found + 1);
        // With A 1-4, B 1-6, A 5-8 and a return to step 3 of B, A is stored at 5 and marked for
        // return. chapterWay then takes one off and rebuilds A 1-4, B 1-3.
        game.setCurrentGameStepInScene(parent.last + 1, parent.scene);
        game.setNeedBackToMainChapter(true);
        storeStepBack({scene, step, false});
    }
    return true;
}
