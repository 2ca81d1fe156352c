// LineMessage: reading a chat message row and its users.
#include "game/phone/LineMessage.h"

#include <cstdint>

#include "game/state/GameController.h"
#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvParser.h"

namespace {

// Turns a chat log row into a record in two steps: readRow copies the row's own cells and clears
// the avatar and both names, then parseUserDataFromCSV fills those by matching the two user ids
// against the user table. The second step needs the ids set by the first, so their order is fixed.
// Both overloads that take a row follow this path and differ only in where the user table comes
// from.
enum MessageColumn : uint32_t {
    kId = 0,
    kFrom = 1,
    kTo = 2,
    kText = 3,
    kDate = 4,
    kChapter = 5,
    kClearHistory = 6,
};

enum UserColumn : uint32_t {
    kUserId = 0,
    kAvatar = 1,
    kName = 2,
};

}  // namespace

LineMessage* LineMessage::create() {
    return engine::createAutoreleased<LineMessage>();
}

namespace {
size_t s_chatFileOpenings = 0;
}  // namespace

void LineMessage::openChatFile(CsvParser& parser, const char* fileName) {
    ++s_chatFileOpenings;
    parser.openFile(fileName, "\n");
}

size_t LineMessage::chatFileOpenings() {
    return s_chatFileOpenings;
}

int LineMessage::rowOfMessage(const CsvParser& parser, int messageId) {
    const size_t rows = parser.rowCount();
    // Starting past the header leaves 0 free to mean no match, which parseDataFromCSV tests with
    // row > 0.
    for (size_t row = 1; row < rows; ++row) {
        if (cellNumber(parser.getData(static_cast<uint32_t>(row), kId)) == messageId) {
            return static_cast<int>(row);
        }
    }
    return 0;
}

void LineMessage::parseDataFromCSV(CsvParser* parser, int messageId) {
    if (parser == nullptr) {
        parseDataAtTheRowFromCSV(nullptr, 0);
        return;
    }
    const int row = rowOfMessage(*parser, messageId);
    if (row > 0) parseDataAtTheRowFromCSV(parser, row);
}

void LineMessage::parseDataAtTheRowFromCSV(CsvParser* parser, int row) {
    // Set before the null check because neither resetToDefaults nor readRow touches the type; a
    // value given earlier through setMessageType is overwritten on both paths.
    messageType_ = ActionId::OpenChat;
    if (parser == nullptr) {
        resetToDefaults();
        return;
    }
    readRow(*parser, row);
    parseUserDataFromCSV();
}

void LineMessage::parseDataAtTheRowFromCSV(CsvParser* parser, int row, const CsvParser& users) {
    messageType_ = ActionId::OpenChat;
    if (parser == nullptr) {
        resetToDefaults();
        return;
    }
    readRow(*parser, row);
    parseUserDataFromCSV(users);
}

void LineMessage::readRow(const CsvParser& parser, int row) {
    // The clamp keeps a negative row from wrapping to a huge unsigned index (-1 would become
    // 4294967295); the stored row number stays as passed.
    const auto r = static_cast<uint32_t>(row < 0 ? 0 : row);
    rowNumberInLineData_ = row;
    messageId_ = cellNumber(parser.getData(r, kId));
    fromUserId_ = cellNumber(parser.getData(r, kFrom));
    toUserId_ = cellNumber(parser.getData(r, kTo));
    messageText_ = std::string(parser.getData(r, kText));
    // A record read again must not keep the avatar of its previous sender.
    fromUserAvatar_.clear();
    fromUserName_.clear();
    toUserName_.clear();
    messageDate_ = std::string(parser.getData(r, kDate));
    chapter_ = std::string(parser.getData(r, kChapter));
    // Only the exact text "1" sets the flag, so "01" or "true" reads as false.
    isClearHistory_ = parser.getData(r, kClearHistory) == "1";
}

void LineMessage::resetToDefaults() {
    rowNumberInLineData_ = 0;
    messageId_ = 0;
    fromUserId_ = GameController::getInstance().getCurrentUserId();
    toUserId_ = 0;
    messageText_.clear();
    fromUserAvatar_.clear();
    fromUserName_.clear();
    messageDate_.clear();
    isClearHistory_ = false;
}

void LineMessage::parseUserDataFromCSV() {
    CsvParser users(",");
    openChatFile(users, kUserFile);
    parseUserDataFromCSV(users);
}

void LineMessage::parseUserDataFromCSV(const CsvParser& users) {
    const size_t rows = users.rowCount();
    for (size_t row = 1; row < rows; ++row) {
        const auto r = static_cast<uint32_t>(row);
        const int id = cellNumber(users.getData(r, kUserId));
        if (id == fromUserId_) {
            fromUserAvatar_ = std::string(users.getData(r, kAvatar));
            fromUserName_ = std::string(users.getData(r, kName));
        }
        // Tested apart from the sender, so one row can fill both names when a user writes to
        // themselves.
        if (id == toUserId_) toUserName_ = std::string(users.getData(r, kName));
        // The scan ends only when both names are non-empty. Until then a repeated id overwrites
        // the earlier match: with the sender in rows 2 and 5 and the receiver in row 7, row 5
        // supplies the sender's name and avatar.
        if (!fromUserName_.empty() && !toUserName_.empty()) break;
    }
}
