// LogHistoryEntry: how one entry of the detailed log looks. A talk entry shows its speaker over
// the line, a chat message or notification its sender over the message in corner brackets, a
// timeline post its author over the post, a search the query, a choice the question with the
// option taken under it; phone entries and choices carry a small coloured caption naming what
// they are (RINE, 通知, Tuitter, 検索, 選択肢). A line first read in this play is drawn white
// with a gold mark at its left; a line read in an earlier play is drawn grey. Talk and veil
// entries carry a small 戻る button at their top right.
#pragma once

#include <functional>

#include "game/gameplay/StoryHistory.h"

namespace engine {
class Node;
}

namespace log_history {

inline constexpr int kTagText = 301;
inline constexpr int kTagCaption = 302;
inline constexpr int kTagOption = 303;
inline constexpr int kTagFirstReadMark = 304;
inline constexpr int kTagReturnButton = 305;

inline constexpr const char* kReturnCaption = "戻る";

// The entry's node, `width` wide, its texts at `scale` times their own size; `onReturn` runs
// when its 戻る button is pressed.
engine::Node* makeEntryNode(const HistoryEntry& entry, float width, float scale,
                            std::function<void()> onReturn);

}  // namespace log_history
