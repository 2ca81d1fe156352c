// The chat record: a message row read by id and by row, its users looked up, and what a missing
// row, user or file leaves.
#include <gtest/gtest.h>

#include "game/phone/LineMessage.h"
#include "game/storydata/CsvParser.h"
#include "tests/game/story/story_fixture.h"

namespace story_test {
namespace {

class LineMessageRecord : public StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        // User 3 has an empty avatar and user 9, named by a message below, is not listed. That
        // gives the tests one empty field and one failed lookup.
        writeDataFile("line_user.csv",
                      "id,avatar,name\n"
                      "1,avatar_hikaru,ヒカル\n"
                      "2,avatar_natsumi,なつみ\n"
                      "3,,ゆり\n");
        // The header is row 0, so the messages are rows 1 to 4. Message 7 has a comma inside
        // quotes, and id 8 occurs twice, in rows 2 and 4.
        writeDataFile("line_message.csv",
                      "id,from,to,text,date,chapter,clear_history\n"
                      "7,2,1,\"おはよう, ヒカル\",4/1 8:00,1,0\n"
                      "8,1,2,うん,4/1 8:01,1,1\n"
                      "9,3,9,誰？,4/1 9:00,2A,yes\n"
                      "8,2,1,同じ番号の二つ目,4/1 8:02,1,0\n");
        LineMessage::openChatFile(messages, LineMessage::kMessageFile);
    }

    CsvParser messages{","};
};

TEST_F(LineMessageRecord, ReadsTheFirstRowOfTheIdWithItsUsers) {
    struct Case {
        int id;
        // Rows are counted with the header as 0, so the first message is row 1.
        int row, from, to;
        const char *text, *date, *chapter;
        bool clear;
        const char *avatar, *fromName, *toName;
    };
    const Case cases[] = {
        {7, 1, 2, 1, "おはよう, ヒカル", "4/1 8:00", "1", false, "avatar_natsumi", "なつみ", "ヒカル"},
        {8, 2, 1, 2, "うん", "4/1 8:01", "1", true, "avatar_hikaru", "ヒカル", "なつみ"},
        // A flag other than "1" leaves the history alone; an unlisted receiver has no name.
        {9, 3, 3, 9, "誰？", "4/1 9:00", "2A", false, "", "ゆり", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        LineMessage* m = LineMessage::create();
        // The type is first set to something else, so finding OpenChat afterwards shows that
        // reading the row sets it.
        m->setMessageType(ActionId::ChatMessageArrives);
        // The lookup stops at the first match: id 8 gives row 2 and its text, and row 4 is not
        // reached this way.
        m->parseDataFromCSV(&messages, c.id);
        EXPECT_EQ(m->getMessageType(), ActionId::OpenChat);
        EXPECT_EQ(m->getRowNumberInLineData(), c.row);
        EXPECT_EQ(m->getMessageId(), c.id);
        EXPECT_EQ(m->getFromUserId(), c.from);
        EXPECT_EQ(m->getToUserId(), c.to);
        EXPECT_EQ(m->getMessageText(), c.text);
        EXPECT_EQ(m->getMessageDate(), c.date);
        EXPECT_EQ(m->getChapter(), c.chapter);
        EXPECT_EQ(m->getIsClearHistory(), c.clear);
        EXPECT_EQ(m->getFromUserAvatar(), c.avatar);
        EXPECT_EQ(m->getFromUserName(), c.fromName);
        EXPECT_EQ(m->getToUserName(), c.toName);
    }
}

TEST_F(LineMessageRecord, AnIdWithoutARowLeavesTheRecordAsItWas) {
    LineMessage* m = LineMessage::create();
    // A known message is read first, so there are values that a failed lookup could wrongly clear.
    m->parseDataFromCSV(&messages, 7);
    // 0 is what the header's "id" reads as: the header is never a message.
    for (int missing : {42, 0}) {
        m->parseDataFromCSV(&messages, missing);
        EXPECT_EQ(m->getMessageId(), 7);
        EXPECT_EQ(m->getFromUserName(), "なつみ");
    }
}

TEST_F(LineMessageRecord, WithoutAParserTheDefaultsAreSentByTheCurrentUser) {
    game().setCurrentUserId(2);
    LineMessage* m = LineMessage::create();
    // Reading message 7 first fills the fields. The empty text, avatar and name further down then
    // prove that a null parser resets the record rather than leaving it alone.
    m->parseDataFromCSV(&messages, 7);
    m->parseDataFromCSV(nullptr, 7);
    EXPECT_EQ(m->getRowNumberInLineData(), 0);
    EXPECT_EQ(m->getMessageId(), 0);
    EXPECT_EQ(m->getFromUserId(), 2);
    EXPECT_EQ(m->getToUserId(), 0);
    EXPECT_EQ(m->getMessageText(), "");
    EXPECT_EQ(m->getFromUserAvatar(), "");
    // User 2 is listed with a name, yet the name stays empty: without a parser only the id is
    // taken from the current user and no lookup follows.
    EXPECT_EQ(m->getFromUserName(), "");
    EXPECT_FALSE(m->getIsClearHistory());
}

TEST_F(LineMessageRecord, ARecordReadAgainKeepsNothingOfItsPreviousSender) {
    LineMessage* m = LineMessage::create();
    m->parseDataFromCSV(&messages, 7);  // natsumi, with an avatar
    m->parseDataFromCSV(&messages, 9);  // yuri, without one
    // An empty avatar in the file has to overwrite the earlier one, or the message would appear
    // with the previous sender's picture.
    EXPECT_EQ(m->getFromUserAvatar(), "");
    EXPECT_EQ(m->getFromUserName(), "ゆり");
}

TEST_F(LineMessageRecord, UsersReadOnceServeEveryRow) {
    CsvParser users(",");
    LineMessage::openChatFile(users, LineMessage::kUserFile);
    LineMessage* m = LineMessage::create();
    // Reading by row reaches the second message with id 8, which a lookup by id cannot. The caller
    // passes in the opened user table, so one parser can be used for many rows.
    m->parseDataAtTheRowFromCSV(&messages, 4, users);
    EXPECT_EQ(m->getMessageId(), 8);
    EXPECT_EQ(m->getMessageText(), "同じ番号の二つ目");
    EXPECT_EQ(m->getFromUserName(), "なつみ");
    EXPECT_EQ(m->getToUserName(), "ヒカル");
}

TEST_F(LineMessageRecord, MissingFilesReadAsNoRows) {
    CsvParser none(",");
    // A file that cannot be found leaves the parser with zero rows, without even a header, and
    // reading from it must still be harmless.
    LineMessage::openChatFile(none, "no_such_chat.csv");
    EXPECT_EQ(none.rowCount(), 0u);
    LineMessage* m = LineMessage::create();
    m->parseDataFromCSV(&none, 7);
    // The record is new, so 0 is its initial id, untouched by the failed read.
    EXPECT_EQ(m->getMessageId(), 0);
    // Row 0 means not found. It cannot be mistaken for a message because that row belongs to the
    // header.
    EXPECT_EQ(LineMessage::rowOfMessage(none, 0), 0);
}

}  // namespace
}  // namespace story_test
