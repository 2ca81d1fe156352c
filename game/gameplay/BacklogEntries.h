// The texts of the backlog: which steps of a scene script make an entry, and how it reads.
//   - a talk step: the speaker, a line break, the text;
//   - a chat step (opening the chat, a message arriving, a chat notification): the message's
//     sender, a line break, the message in corner brackets 「」;
//   - a veil text or narration: the text, when there is one;
//   - any other step: nothing.
// The hero's placeholder name is shown as the player's name, in the texts and where a speaker
// or sender is exactly the placeholder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/storydata/ActionId.h"

class CsvParser;
class GameAction;

// A chat message as the backlog shows it.
struct BacklogChatLine {
    std::string sender;
    std::string text;
};
// Looks a chat message up by its id; an unknown id gives an empty line.
using BacklogChatLookup = std::function<BacklogChatLine(int messageId)>;

// The speaker (or sender) and the text of a step as the player reads them (the chat message
// without its brackets); both empty for a step that shows no text. Also what is read aloud.
struct StoryLine {
    std::string speaker;
    std::string text;
};
StoryLine storyLineOf(const GameAction& step, const BacklogChatLookup& chat,
                      const std::string& playerName);

// The entry of one step, or the empty text when the step makes none; `playerName` is the name
// shown for the hero.
std::string backlogEntryFor(const GameAction& step, const BacklogChatLookup& chat,
                            const std::string& playerName);

// The entries of rows 1 to `step` of the script (bounded by the rows it has), in order. The
// player's name is read once for all of them.
std::vector<std::string> backlogEntries(CsvParser& script, int step,
                                        const BacklogChatLookup& chat);

bool isChatStep(ActionId kind);
