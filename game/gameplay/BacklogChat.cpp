// The chat messages of the backlog. The chat record is not part of the game yet: until it is,
// a chat step shows an empty sender and empty brackets.
#include "game/gameplay/BacklogChat.h"

BacklogChat::BacklogChat() = default;
BacklogChat::~BacklogChat() = default;

BacklogChatLine BacklogChat::line(int /*messageId*/) {
    return {};
}
