// StoryRollback: one step back in the story (Backspace on the desktop). The place one step back
// is the last earlier step of the scene at which the story waits for the player (a tap, the
// passcode lock or a choice), so a step that moves on by itself is passed over; from a branch's
// first step it is the parent's choice, which may then be chosen differently (the branch then
// taken replaces the old one in the stored progress, as any choice does). Going back writes the
// stored scene and step (and, out of a branch, the parent's return) in one commit; the story
// player is then made anew at that step, the way a continue shows a stored step. The chat user
// goes back with it to the one the story had at that step. What the story stored for good
// (dictionary terms, the furthest chapter, the seen steps) stays.
#pragma once

#include <optional>
#include <string>

struct StepBack {
    std::string scene;
    int step = 0;
    bool leavesBranch = false;  // back out of a branch onto its parent's choice
};

// Where one step back lies from the stored progress; nothing at the scene's first waiting step.
std::optional<StepBack> stepBackFromStoredProgress();
// Writes `back` as the stored progress, with the chat user it had there (chatUserAt), in one
// commit.
void storeStepBack(const StepBack& back);
// The chat user the story has at `step` of `scene`: the one the last row up to that step sets,
// else the one the scene began with (game/state/SceneStartChatUser.h); nothing when neither is
// known (a scene begun before the game kept it), and the chat user is then left as it is.
std::optional<int> chatUserAt(const std::string& scene, int step);
