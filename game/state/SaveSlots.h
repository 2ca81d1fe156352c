// SaveSlots: saved places in the story beside the one resume point: the quick save (slot 0, F5
// and F9) and the save page's slots 1 to kPageSlots. Each slot keeps what a continue reads (the
// scene, its step, whether a branch returns into its parent and the parent's step there, the chat
// user) and what the save page shows (the background on screen, the line, when it was saved).
// Loading writes the progress entries in one commit, so the story player then resumes there as
// after a restart; the dictionary and the furthest chapter reached are never touched.
//
// Store keys, N the slot number:
//   save_slot_N_scene        text  the scene id; the slot is empty without it
//   save_slot_N_step         int   the step on screen in that scene
//   save_slot_N_back         bool  the scene is a branch that returns into its parent
//   save_slot_N_parent_step  int   the parent's stored step (the row after its choice)
//   save_slot_N_user         int   the chat user the player writes as
//   save_slot_N_background   text  the background picture's frame name (may be empty)
//   save_slot_N_line         text  the text on screen, the player's name in it
//   save_slot_N_time         text  when it was saved, local time "YYYY/MM/DD HH:MM"
#pragma once

#include <optional>
#include <string>

struct SaveRecord {
    std::string scene;
    int step = 0;
    bool backToParent = false;
    int parentStep = 0;
    int userId = 1;
    std::string background;
    std::string line;
    std::string savedAt;
    // The branches taken on the way through the chapter, as the story's history writes them
    // (game/gameplay/StoryHistory.h); stored and given back as it is.
    std::string choices;
};

namespace save_slots {

inline constexpr int kQuickSlot = 0;
inline constexpr int kPageSlots = 6;

// The record of `slot`, or nothing when the slot is empty or out of range.
std::optional<SaveRecord> read(int slot);
// Stores `record` in `slot` (0 to kPageSlots) in one commit; false out of range.
bool write(int slot, const SaveRecord& record);
// The progress as it is stored now (what a continue would show), with the given picture, line
// and time.
SaveRecord currentProgress(const std::string& background, const std::string& line,
                           const std::string& savedAt);
// Writes `record` as the current progress (scene, step, the branch's return and the parent's
// step, the chat user, the continue flag), in one commit.
void restore(const SaveRecord& record);

// The local time as the save page shows it.
std::string localTimeText();

}  // namespace save_slots
