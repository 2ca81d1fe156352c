// Kana readings of Japanese text, for a voice that reads only kana: libespeak-ng's Japanese voice
// says "Chinese letter" for every kanji. The text goes through MeCab, the morphological analyser,
// with a dictionary Debian packages for it (IPAdic in UTF-8), and each word the dictionary knows
// is replaced by its pronunciation in katakana. Everything else stays as it was written: words the
// dictionary does not know (Latin letters, a made-up name), kana, digits, spaces and punctuation,
// so a name the player typed in kana or letters is said as typed.
#pragma once

#include <string>

namespace engine {

// The text as the voice should read it. The text unchanged, with the reason in `error` (when
// given), when the analyser or a UTF-8 dictionary for it cannot be had. Safe on any thread.
std::string japaneseReading(const std::string& text, std::string* error = nullptr);

// Whether a language tag ("ja", "ja-JP", "ja_JP") names Japanese.
bool isJapaneseLanguage(const std::string& language);

}  // namespace engine
