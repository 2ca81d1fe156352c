// GameAction: the column mapping of a scene script row.
#include "game/storydata/GameAction.h"

#include <utility>

#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvParser.h"

namespace {

// Columns of a scene script row.
enum Column : uint32_t {
    // The values are the zero-based column numbers that parseDataFromCSV passes to the parser, so
    // a column moved in the scripts is followed here. The gaps at 5, 10 and 12 must stay, or the
    // later columns would read the wrong cells.
    kSceneId = 0,
    kName = 1,
    kText = 2,
    kActionId = 3,
    kConditionId = 4,
    kSilhouetteOne = 6,
    kSilhouetteTwo = 7,
    kBGM = 8,
    kSE = 9,
    kImage = 11,
    kChoiceOne = 13,
    kChoiceTwo = 14,
    kFileOne = 15,
    kFileTwo = 16,
    kDictionaryWord = 17,
};

constexpr std::pair<std::string_view, std::string_view> kSilhouettes[] = {
    {"1", "img_sil_yuri.png"},    {"2", "img_sil_rurika.png"}, {"3", "img_sil_sayaka.png"},
    {"4", "img_sil_natsumi.png"}, {"5", "img_sil_iori.png"},   {"6", "img_sil_hikaru.png"},
    {"7", "img_sil_man1.png"},    {"8", "img_sil_man2.png"},   {"9", "img_sil_host.png"},
    {"10", "img_sil_female.png"},
};

}  // namespace

GameAction* GameAction::create() {
    return engine::createAutoreleased<GameAction>();
}

// Compares the code with each key in turn as text, so "10" never stops at "1", while "01", "0" or
// an empty cell falls through to the empty name.
std::string GameAction::getSilhouetteImage(std::string_view code) {
    for (const auto& [silhouette, frame] : kSilhouettes) {
        if (silhouette == code) return std::string(frame);
    }
    return {};
}

void GameAction::parseDataFromCSV(const CsvParser* parser, int row) {
    // A negative row, like a row past the end, has no cells.
    auto cell = [&](uint32_t column) -> std::string_view {
        // The sign test has to come before the cast: -1 would turn into row 4294967295.
        if (!parser || row < 0) return {};
        return parser->getData(static_cast<uint32_t>(row), column);
    };
    // Makes an owned copy, since the record may be kept longer than the parser whose cell is
    // viewed.
    auto text = [&](uint32_t column) { return std::string(cell(column)); };

    setActionId(actionIdFromNumber(cellNumber(cell(kActionId))));
    setSceneId(cellNumber(cell(kSceneId)));
    setConditionId(cellNumber(cell(kConditionId)));
    setCSVName(text(kName));
    setText(text(kText));
    setImageId(text(kImage));
    setDictionaryWord(text(kDictionaryWord));
    setSilhouetteOne(getSilhouetteImage(cell(kSilhouetteOne)));
    setSilhouetteTwo(getSilhouetteImage(cell(kSilhouetteTwo)));
    setBGMName(text(kBGM));
    setSEName(text(kSE));
    setChoiceOne(text(kChoiceOne));
    setChoiceTwo(text(kChoiceTwo));
    setFileOne(text(kFileOne));
    setFileTwo(text(kFileTwo));
}
