// The chat messages the backlog shows: the chat log and the chat users are read at most once per
// opening of the backlog (at its first chat step), and the log is indexed by message id, so a
// scene of many chat steps costs one read of each file.
#pragma once

#include <memory>
#include <unordered_map>

#include "game/gameplay/BacklogEntries.h"

class CsvParser;

class BacklogChat {
  public:
    BacklogChat();
    ~BacklogChat();
    // The message's sender and text; an id the log does not hold gives an empty line.
    BacklogChatLine line(int messageId);

  private:
    void load();

    std::unique_ptr<CsvParser> messages_;
    std::unique_ptr<CsvParser> users_;
    std::unordered_map<int, int> rowOfId_;  // the first row of each message id
};
