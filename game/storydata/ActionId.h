// ActionId: the kind of a story step, as the scene scripts number it.
#pragma once

#include <cstdint>

enum class ActionId : int32_t {
    EndOfScene = -1,
    NoAction = 0,
    OpenChat = 1,
    ChatMessageArrives = 2,
    ChatNotification = 3,
    MaskText = 4,
    CloseMask = 5,
    ShowPicture = 6,
    MaskNarration = 7,
    Talk = 8,
    Choice = 9,
    OpenTimelineWithSplash = 10,
    StageOnly = 11,
    StageOnlyAlt = 12,
    OpenChatList = 13,
    SetCurrentUser = 14,
    MaskNarrationPink = 15,
    MaskNarrationOrange = 16,
    MaskNarrationBlue = 17,
    MaskNarrationGreen = 18,
    MaskNarrationPurple = 19,
    MaskTextPink = 20,
    MaskTextOrange = 21,
    MaskTextBlue = 22,
    MaskTextGreen = 23,
    MaskTextPurple = 24,
    OpenWebSearch = 25,
    OpenTimeline = 26,
    PlayAnimation = 27,
};

// The kind a script number stands for: -1 to 27 as they are, anything else NoAction.
constexpr ActionId actionIdFromNumber(int number) {
    return number >= -1 && number <= 27 ? static_cast<ActionId>(number) : ActionId::NoAction;
}

// Whether a kind puts up the veil with a text on it: the plain veil, narration, and their five
// colours each (the colours are numbered 15 to 24 in the scripts).
constexpr bool isVeilTextStep(ActionId kind) {
    const int n = static_cast<int>(kind);
    return kind == ActionId::MaskText || kind == ActionId::MaskNarration ||
           (n >= static_cast<int>(ActionId::MaskNarrationPink) &&
            n <= static_cast<int>(ActionId::MaskTextPurple));
}
