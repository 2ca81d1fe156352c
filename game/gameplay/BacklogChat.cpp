// The chat messages of the backlog.
#include "game/gameplay/BacklogChat.h"

#include "engine/core/counted.h"
#include "game/phone/LineMessage.h"
#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvParser.h"

// Turns a chat message id into its sender and text: the first lookup parses both files and maps
// the ids to rows, and later ones parse just the matching row into a temporary LineMessage.
BacklogChat::BacklogChat() = default;
// Defined here, where CsvParser is a complete type, because the unique_ptr members must be able to
// delete it.
BacklogChat::~BacklogChat() = default;

void BacklogChat::load() {
    messages_ = std::make_unique<CsvParser>(",");
    users_ = std::make_unique<CsvParser>(",");
    LineMessage::openChatFile(*messages_, LineMessage::kMessageFile);
    LineMessage::openChatFile(*users_, LineMessage::kUserFile);
    const size_t rows = messages_->rowCount();
    for (size_t row = 1; row < rows; ++row) {
        const int id = cellNumber(messages_->getData(static_cast<uint32_t>(row), 0));
        // An id already present is left alone: if rows 4 and 9 share one, row 4 wins.
        rowOfId_.try_emplace(id, static_cast<int>(row));
    }
}

BacklogChatLine BacklogChat::line(int messageId) {
    if (!messages_) load();
    auto found = rowOfId_.find(messageId);
    if (found == rowOfId_.end()) return {};
    engine::Retained<LineMessage> message(LineMessage::create());
    message->parseDataAtTheRowFromCSV(messages_.get(), found->second, *users_);
    return {message->getFromUserName(), message->getMessageText()};
}
