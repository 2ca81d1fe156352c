// The names of the step kinds.
#include "game/storydata/ActionNames.h"

#include <cctype>

// The names must differ from one another even without regard to case, since actionNamed searches
// them and returns the first match.
std::string actionName(ActionId kind) {
    switch (kind) {
        case ActionId::EndOfScene:
            return "EndOfScene";
        case ActionId::NoAction:
            return "NoAction";
        case ActionId::OpenChat:
            return "OpenChat";
        case ActionId::ChatMessageArrives:
            return "ChatMessageArrives";
        case ActionId::ChatNotification:
            return "ChatNotification";
        case ActionId::MaskText:
            return "MaskText";
        case ActionId::CloseMask:
            return "CloseMask";
        case ActionId::ShowPicture:
            return "ShowPicture";
        case ActionId::MaskNarration:
            return "MaskNarration";
        case ActionId::Talk:
            return "Talk";
        case ActionId::Choice:
            return "Choice";
        case ActionId::OpenTimelineWithSplash:
            return "OpenTimelineWithSplash";
        case ActionId::StageOnly:
            return "StageOnly";
        case ActionId::StageOnlyAlt:
            return "StageOnlyAlt";
        case ActionId::OpenChatList:
            return "OpenChatList";
        case ActionId::SetCurrentUser:
            return "SetCurrentUser";
        case ActionId::MaskNarrationPink:
            return "MaskNarrationPink";
        case ActionId::MaskNarrationOrange:
            return "MaskNarrationOrange";
        case ActionId::MaskNarrationBlue:
            return "MaskNarrationBlue";
        case ActionId::MaskNarrationGreen:
            return "MaskNarrationGreen";
        case ActionId::MaskNarrationPurple:
            return "MaskNarrationPurple";
        case ActionId::MaskTextPink:
            return "MaskTextPink";
        case ActionId::MaskTextOrange:
            return "MaskTextOrange";
        case ActionId::MaskTextBlue:
            return "MaskTextBlue";
        case ActionId::MaskTextGreen:
            return "MaskTextGreen";
        case ActionId::MaskTextPurple:
            return "MaskTextPurple";
        case ActionId::OpenWebSearch:
            return "OpenWebSearch";
        case ActionId::OpenTimeline:
            return "OpenTimeline";
        case ActionId::PlayAnimation:
            return "PlayAnimation";
    }
    // Reached only by a value that is none of the enumerators, such as a number cast without
    // actionIdFromNumber.
    return "NoAction";
}

// Tries the kinds in number order against actionName, so the switch above is the only table to
// keep. "talk" fails for -1 to 7 and matches at 8. Blanks are not trimmed, so " Talk" finds
// nothing.
std::optional<ActionId> actionNamed(std::string_view name) {
    auto same = [](std::string_view a, std::string_view b) {
        // Equal lengths let one index serve both texts, and keep "Mask" from matching "MaskText".
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            // tolower is undefined for negative values other than EOF, which a byte of a non-ASCII
            // character can be where char is signed.
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        }
        return true;
    };
    // The bounds repeat those of actionIdFromNumber; a kind added beyond 27 needs both widened, or
    // its name is never found.
    for (int number = -1; number <= 27; ++number) {
        const ActionId kind = actionIdFromNumber(number);
        if (same(actionName(kind), name)) return kind;
    }
    // Not NoAction, so that an unknown word stays distinct from the name "NoAction".
    return std::nullopt;
}
