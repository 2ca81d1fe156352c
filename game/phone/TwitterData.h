// TwitterData: one post of the phone's social timeline, read from one row of the timeline file
// "twitter_data.csv". Posts are addressed by their row (row r is the r-th data row after the
// header), not by the number in their first column. The counters stay text and are shown as
// written. A record is never drawn; it is a node only for the counting and creation convention.
#pragma once

#include <string>
#include <utility>

#include "engine/core/node.h"

class CsvParser;

class TwitterData : public engine::Node {
  public:
    static constexpr const char* kFileName = "twitter_data.csv";

    // A new record: messageId 0, every text empty; autoreleased.
    static TwitterData* create();
    bool init() { return true; }

    // Fills every field from row `row` of `parser` (a missing cell reads as empty text, a
    // missing number as 0); with no parser, resets every field.
    void parseDataFromCSV(CsvParser* parser, int row);

    virtual int getMessageId() const { return messageId_; }
    virtual void setMessageId(int value) { messageId_ = value; }
    virtual std::string getIconAvatar() const { return iconAvatar_; }
    virtual void setIconAvatar(std::string value) { iconAvatar_ = std::move(value); }
    virtual std::string getUserName() const { return userName_; }
    virtual void setUserName(std::string value) { userName_ = std::move(value); }
    virtual std::string getUserNameId() const { return userNameId_; }
    virtual void setUserNameId(std::string value) { userNameId_ = std::move(value); }
    virtual std::string getMessageText() const { return messageText_; }
    virtual void setMessageText(std::string value) { messageText_ = std::move(value); }
    virtual std::string getMessageDay() const { return messageDay_; }
    virtual void setMessageDay(std::string value) { messageDay_ = std::move(value); }
    virtual std::string getImageId() const { return imageId_; }
    virtual void setImageId(std::string value) { imageId_ = std::move(value); }
    virtual std::string getCommentNumber() const { return commentNumber_; }
    virtual void setCommentNumber(std::string value) { commentNumber_ = std::move(value); }
    virtual std::string getRetweetNumber() const { return retweetNumber_; }
    virtual void setRetweetNumber(std::string value) { retweetNumber_ = std::move(value); }
    virtual std::string getLikeNumber() const { return likeNumber_; }
    virtual void setLikeNumber(std::string value) { likeNumber_ = std::move(value); }

    std::string typeName() const override { return "TwitterData"; }

  private:
    int messageId_ = 0;
    std::string iconAvatar_;
    std::string userName_;
    std::string userNameId_;
    std::string messageText_;
    std::string messageDay_;
    std::string imageId_;
    std::string commentNumber_;
    std::string retweetNumber_;
    std::string likeNumber_;
};
