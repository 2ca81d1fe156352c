// The chat messages the backlog shows: "line_message.csv", read at most once per opening of the
// backlog (on its first chat step), looked up by message id.
#pragma once

#include "game/gameplay/BacklogEntries.h"

class BacklogChat {
  public:
    BacklogChat();
    ~BacklogChat();
    BacklogChatLine line(int messageId);
};
