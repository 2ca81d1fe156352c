// Japanese readings for the espeak-ng voice: kanji become kana through MeCab, and what the voice
// then says (its phonemes) has no letter it can only call "Chinese letter"; kana, Latin letters
// and the name a player typed reach the voice as they were written.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/services/speech.h"
#include "engine/services/speech_reading.h"

namespace engine {
namespace {

// What espeak-ng's Japanese voice says for a kanji it has no reading for: it switches to English
// for the words "Chinese letter".
bool saysChineseLetter(const std::string& phonemes) {
    return phonemes.find("tS'aIni:z") != std::string::npos;
}

TEST(JapaneseReading, AKanjiTheDictionaryLacksIsStillSaidAsAChineseLetter) {
    // A letter outside the dictionary stays as written: this is what every kanji sounded like
    // before the readings, and shows the check below can see it.
    std::string phonemes, error;
    ASSERT_TRUE(speechPhonemes("龘", "ja", phonemes, error)) << error;
    EXPECT_TRUE(saysChineseLetter(phonemes)) << phonemes;
}

struct ReadingCase {
    const char* text;
    const char* reading;  // what the voice is given
};

// Names each case by its text, so the test's name stays the same from run to run.
void PrintTo(const ReadingCase& c, std::ostream* out) {
    *out << c.text;
}

class JapaneseReadings : public testing::TestWithParam<ReadingCase> {};

TEST_P(JapaneseReadings, TheVoiceIsGivenKanaAndSaysNoChineseLetter) {
    const ReadingCase& c = GetParam();
    std::string error;
    EXPECT_EQ(japaneseReading(c.text, &error), c.reading) << c.text;
    EXPECT_TRUE(error.empty()) << error;
    std::string phonemes;
    ASSERT_TRUE(speechPhonemes(c.text, "ja", phonemes, error)) << error;
    EXPECT_FALSE(saysChineseLetter(phonemes)) << c.text << " -> " << phonemes;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JapaneseReadings,
    testing::Values(ReadingCase{"雨の夜だった。", "アメノヨルダッタ。"},
                    ReadingCase{"時計塔 鐘 消えた生徒", "トケイトー カネ キエタセイト"},
                    ReadingCase{"読み上げ オン", "ヨミアゲ オン"},
                    ReadingCase{"ストーリーを読み進めると追加されます。", "ストーリーヲヨミススメルトツイカサレマス。"},
                    ReadingCase{"ひらがなだけ", "ヒラガナダケ"},
                    // The player's names, as typed, in a story line.
                    ReadingCase{"さくらさくらさくらさくらは来た。", "サクラサクラサクラサクラワキタ。"},
                    ReadingCase{"Alexanderは来た。", "Alexanderワキタ。"},
                    ReadingCase{"2027年", "2027ネン"}));

}  // namespace
}  // namespace engine
