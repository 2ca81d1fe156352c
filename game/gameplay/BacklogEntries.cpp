// The texts of the backlog.
#include "game/gameplay/BacklogEntries.h"

#include <algorithm>

#include "engine/core/counted.h"
#include "game/base/StepText.h"
#include "game/state/GameController.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/GameAction.h"

// Both storyLineOf and backlogEntryFor ask this, so the steps whose message is looked up are
// exactly those whose text gets brackets.
bool isChatStep(ActionId kind) {
    return kind == ActionId::OpenChat || kind == ActionId::ChatMessageArrives ||
           kind == ActionId::ChatNotification;
}

StoryLine storyLineOf(const GameAction& step, const BacklogChatLookup& chat,
                      const std::string& playerName) {
    const auto shownName = [&playerName](const std::string& name) {
        return name == kHeroPlaceholder ? playerName : name;
    };
    const ActionId kind = step.getActionId();
    if (kind == ActionId::Talk) {
        return {shownName(step.getCSVName()), withPlayerName(step.getText(), playerName)};
    }
    if (isChatStep(kind)) {
        // The step's text carries the message id. The test on `chat` matters because calling an
        // empty std::function throws; without a lookup, sender and text stay empty.
        const BacklogChatLine line =
            chat ? chat(numberAfterWord(step.getText())) : BacklogChatLine{};
        return {shownName(line.sender), withPlayerName(line.text, playerName)};
    }
    if (isVeilTextStep(kind)) return {{}, withPlayerName(step.getText(), playerName)};
    return {};
}

std::string backlogEntryFor(const GameAction& step, const BacklogChatLookup& chat,
                            const std::string& playerName) {
    const StoryLine line = storyLineOf(step, chat, playerName);
    const ActionId kind = step.getActionId();
    if (kind == ActionId::Talk) return line.speaker + "\n" + line.text;
    // The line break and brackets are added even around an empty message, so a chat step's entry
    // is never the empty text; a talk step's keeps at least its line break.
    if (isChatStep(kind)) return line.speaker + "\n「" + line.text + "」";
    return line.text;
}

std::vector<std::string> backlogEntries(CsvParser& script, int step,
                                        const BacklogChatLookup& chat) {
    // With 4 rows and step 9, lastRow is 3 and rows 1 to 3 are read. The count is cast to a signed
    // type before the subtraction, so a script of no rows gives -1 and the loop doesn't run.
    std::vector<std::string> entries;
    // Row 0 is the header; a stored step beyond the script stops at its last row.
    const long lastRow = std::min<long>(step, static_cast<long>(script.rowCount()) - 1);
    const std::string playerName = GameController::getInstance().getUserName();
    // One action serves the whole loop, parsed anew for each row.
    engine::Retained<GameAction> action(GameAction::create());
    for (long row = 1; row <= lastRow; ++row) {
        action->parseDataFromCSV(&script, static_cast<int>(row));
        std::string entry = backlogEntryFor(*action, chat, playerName);
        // Drops steps that show no text, so an entry's index is not its row number.
        if (!entry.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}
