// StoryHistory: the chapter so far as one history of the story and the phone, for the detailed
// log. It is rebuilt from the stored progress and the scripts each time it is asked for, so it
// follows a continue after a restart, a step back and a branch with its return without keeping
// a copy of any text: the way through the chapter is the current scene's rows up to its stored
// step, led by the parent's rows up to its choice while a branch is played, and, back in the
// parent, with the branch taken at each choice passed (recorded when chosen) between the rows
// before and after it. Each row read gives its entries: talk and veil texts, chat messages, the
// chat notification, the timeline's posts, the web search and the choice with the option taken.
//
// Two things the scripts cannot say are kept in the store: the branch taken at each choice
// ("story_choice_taken_<scene>#<row>") and the steps first read in this play of the chapter
// (game/gameplay/ReadSteps.h), which tell the lines first read now from those seen before.
#pragma once

#include <string>
#include <vector>

struct HistoryEntry {
    enum class Kind { Talk, Veil, Chat, Notification, Timeline, Search, Choice };
    Kind kind = Kind::Talk;
    std::string speaker;  // the speaker, the message's sender or the post's author
    std::string text;     // the line, the message, the post, the query or the question
    std::string option;   // a choice: the option taken; empty while the choice waits
    std::string scene;    // where the entry was read
    int step = 0;
    bool firstReadNow = false;  // first read in this play of the chapter, not in an earlier one

    // Talk and veil entries lead back to their step.
    bool returnsHere() const { return kind == Kind::Talk || kind == Kind::Veil; }
};

// The rows of one scene read in a row, first to last.
struct HistoryStretch {
    std::string scene;
    int first = 1;
    int last = 0;
};

// The way through the chapter so far, from the stored progress, in the order read.
std::vector<HistoryStretch> chapterWay();
// The entries of the chapter so far, oldest first.
std::vector<HistoryEntry> chapterHistory();

// Records the branch chosen at the choice on row `step` of `scene`.
void recordChoiceTaken(const std::string& scene, int step, const std::string& branch);
// The branch recorded for that choice; empty when none is.
std::string choiceTaken(const std::string& scene, int step);

// The branches taken on the way through the chapter, for a save: each as
// "<scene>#<row>=<branch>@<its last step read>", separated by ";". Written back by
// restoreChoicesOnWay after the save's progress, so a loaded save has its own history.
std::string choicesOnWay();
void restoreChoicesOnWay(const std::string& text);

// A chapter is begun afresh at `scene`: the marks of first reads of the scene and of the branches
// its choices name go.
void beginChapterPlay(const std::string& scene);

// Writes the stored progress so that the story stands at the entry's step, as the way through
// the chapter reached it (out of a branch onto a parent row, or back into the branch taken
// before the parent's later rows), in one commit. False, writing nothing, when the entry's step
// is not on the way.
bool storeReturnTo(const std::string& scene, int step);
