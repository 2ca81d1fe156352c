// The game's own words: every fixed text its screens show (menu captions, dialog texts, the lock's
// links, the end-of-chapter captions ...), in the words of the pack's table "data/words.csv" where
// it gives them. The table has a header row and one row a text: the game's text exactly as it
// stands (Japanese included) and the pack's text for it. A text the table leaves out, or a pack
// without the table, shows as the game's own, so the demo's screens stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace game_words {

inline constexpr const char* kFile = "data/words.csv";

// The pack's text for the game's text `text`; `text` itself where the pack gives none.
std::string word(std::string_view text);

}  // namespace game_words
