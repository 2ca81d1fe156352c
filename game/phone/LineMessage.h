// LineMessage: one message of the chat app, read from a row of the chat log "line_message.csv",
// with the sender's avatar and both display names looked up in the chat users "line_user.csv".
// The conversation screen, the chat notification and the backlog read it.
//
// Chat log columns: 0 message id, 1 sender id, 2 receiver id, 3 text, 4 date, 5 scene id,
// 6 clear-history flag ("1" sets it). Chat user columns: 0 user id, 1 avatar frame name without
// ".png", 2 display name. Row 0 of both files is a header and never read as data; a cell without
// a leading number reads as 0.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/counted.h"
#include "game/storydata/ActionId.h"

class CsvParser;

class LineMessage : public engine::Counted {
  public:
    static constexpr const char* kMessageFile = "line_message.csv";
    static constexpr const char* kUserFile = "line_user.csv";

    // A new record at its defaults (type OpenChat, ids 0, texts empty); autoreleased.
    static LineMessage* create();
    bool init() { return true; }

    // Opens a chat file with the game's separators (cells at ",", rows at a line feed). A missing
    // file leaves the parser without rows.
    static void openChatFile(CsvParser& parser, const char* fileName);
    // Test probe: how many times a chat file was opened since the program started.
    static size_t chatFileOpenings();

    // Without a parser: the defaults. Otherwise the first data row whose message id is
    // `messageId`; no such row leaves the record as it was.
    void parseDataFromCSV(CsvParser* parser, int messageId);
    // Fills every field from data row `row` and looks the users up in "line_user.csv", opened for
    // this call. Without a parser: the defaults, sent by the current user.
    void parseDataAtTheRowFromCSV(CsvParser* parser, int row);
    // The same with the chat users already read, so a walk over many rows reads them once.
    void parseDataAtTheRowFromCSV(CsvParser* parser, int row, const CsvParser& users);
    // Looks the sender's avatar and name and the receiver's name up in "line_user.csv".
    void parseUserDataFromCSV();
    void parseUserDataFromCSV(const CsvParser& users);

    // The first data row of the chat log whose message id is `messageId`, or 0 for none.
    static int rowOfMessage(const CsvParser& parser, int messageId);

    virtual ActionId getMessageType() const { return messageType_; }
    virtual void setMessageType(ActionId value) { messageType_ = value; }
    virtual int getRowNumberInLineData() const { return rowNumberInLineData_; }
    virtual void setRowNumberInLineData(int value) { rowNumberInLineData_ = value; }
    virtual int getMessageId() const { return messageId_; }
    virtual void setMessageId(int value) { messageId_ = value; }
    virtual int getFromUserId() const { return fromUserId_; }
    virtual void setFromUserId(int value) { fromUserId_ = value; }
    virtual int getToUserId() const { return toUserId_; }
    virtual void setToUserId(int value) { toUserId_ = value; }
    virtual std::string getFromUserAvatar() const { return fromUserAvatar_; }
    virtual void setFromUserAvatar(std::string value) { fromUserAvatar_ = std::move(value); }
    virtual std::string getFromUserName() const { return fromUserName_; }
    virtual void setFromUserName(std::string value) { fromUserName_ = std::move(value); }
    virtual std::string getToUserName() const { return toUserName_; }
    virtual void setToUserName(std::string value) { toUserName_ = std::move(value); }
    virtual std::string getMessageText() const { return messageText_; }
    virtual void setMessageText(std::string value) { messageText_ = std::move(value); }
    virtual std::string getMessageDate() const { return messageDate_; }
    virtual void setMessageDate(std::string value) { messageDate_ = std::move(value); }
    virtual std::string getChapter() const { return chapter_; }
    virtual void setChapter(std::string value) { chapter_ = std::move(value); }
    virtual bool getIsClearHistory() const { return isClearHistory_; }
    virtual void setIsClearHistory(bool value) { isClearHistory_ = value; }

  private:
    void readRow(const CsvParser& parser, int row);
    void resetToDefaults();

    ActionId messageType_ = ActionId::OpenChat;
    int rowNumberInLineData_ = 0;
    int messageId_ = 0;
    int fromUserId_ = 0;
    int toUserId_ = 0;
    std::string fromUserAvatar_;
    std::string fromUserName_;
    std::string toUserName_;
    std::string messageText_;
    std::string messageDate_;
    std::string chapter_;
    bool isClearHistory_ = false;
};
