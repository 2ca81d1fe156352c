// The texts of the backlog.
#include "game/gameplay/BacklogEntries.h"

#include <algorithm>

#include "engine/core/counted.h"
#include "game/gameplay/StepText.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/GameAction.h"

bool isChatStep(ActionId kind) {
    return kind == ActionId::OpenChat || kind == ActionId::ChatMessageArrives ||
           kind == ActionId::ChatNotification;
}

bool isVeilTextStep(ActionId kind) {
    switch (kind) {
        case ActionId::MaskText:
        case ActionId::MaskNarration:
        case ActionId::MaskNarrationPink:
        case ActionId::MaskNarrationOrange:
        case ActionId::MaskNarrationBlue:
        case ActionId::MaskNarrationGreen:
        case ActionId::MaskNarrationPurple:
        case ActionId::MaskTextPink:
        case ActionId::MaskTextOrange:
        case ActionId::MaskTextBlue:
        case ActionId::MaskTextGreen:
        case ActionId::MaskTextPurple:
            return true;
        default:
            return false;
    }
}

std::string backlogEntryFor(const GameAction& step, const BacklogChatLookup& chat) {
    const ActionId kind = step.getActionId();
    if (kind == ActionId::Talk) {
        return speakerName(step.getCSVName()) + "\n" + withPlayerName(step.getText());
    }
    if (isChatStep(kind)) {
        const BacklogChatLine line =
            chat ? chat(numberAfterWord(step.getText())) : BacklogChatLine{};
        return speakerName(line.sender) + "\n「" + withPlayerName(line.text) + "」";
    }
    if (isVeilTextStep(kind)) return withPlayerName(step.getText());
    return {};
}

std::vector<std::string> backlogEntries(CsvParser& script, int step,
                                        const BacklogChatLookup& chat) {
    std::vector<std::string> entries;
    // Row 0 is the header; a stored step beyond the script stops at its last row.
    const long lastRow = std::min<long>(step, static_cast<long>(script.rowCount()) - 1);
    engine::Retained<GameAction> action(GameAction::create());
    for (long row = 1; row <= lastRow; ++row) {
        action->parseDataFromCSV(&script, static_cast<int>(row));
        std::string entry = backlogEntryFor(*action, chat);
        if (!entry.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}
