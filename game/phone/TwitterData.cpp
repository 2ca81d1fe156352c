// TwitterData: the column mapping of a timeline row.
#include "game/phone/TwitterData.h"

#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvParser.h"

namespace {

// Maps the columns of a timeline row onto the record through its setters. Every cell comes from
// one guarded lookup, so a null parser or a negative row takes the same path as a real row and
// still overwrites every field.
enum Column : uint32_t {
    kMessageId = 0,
    kIconAvatar = 1,
    kUserName = 2,
    kUserNameId = 3,
    kMessageText = 4,
    kMessageDay = 5,
    kImageId = 6,
    kCommentNumber = 7,
    kRetweetNumber = 8,
    kLikeNumber = 9,
};

}  // namespace

TwitterData* TwitterData::create() {
    return engine::createAutoreleased<TwitterData>();
}

void TwitterData::parseDataFromCSV(CsvParser* parser, int row) {
    // A negative row, like a row past the end, has no cells.
    auto cell = [&](uint32_t column) -> std::string_view {
        // Tested before the cast, which would wrap -1 to 4294967295. The empty view then becomes
        // empty text, or 0 for the message id.
        if (!parser || row < 0) return {};
        return parser->getData(static_cast<uint32_t>(row), column);
    };
    auto text = [&](uint32_t column) { return std::string(cell(column)); };

    setMessageId(cellNumber(cell(kMessageId)));
    setIconAvatar(text(kIconAvatar));
    setUserName(text(kUserName));
    setUserNameId(text(kUserNameId));
    setMessageText(text(kMessageText));
    setMessageDay(text(kMessageDay));
    setImageId(text(kImageId));
    setCommentNumber(text(kCommentNumber));
    setRetweetNumber(text(kRetweetNumber));
    setLikeNumber(text(kLikeNumber));
}
