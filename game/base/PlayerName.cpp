// The hero's name in story texts.
#include "game/base/PlayerName.h"

#include "game/base/Utils.h"
#include "game/state/GameController.h"

// Puts the player's name in place of the placeholder; this form reads the name from GameController
// on each call, then uses the other.
std::string withPlayerName(const std::string& text) {
    return withPlayerName(text, GameController::getInstance().getUserName());
}

std::string withPlayerName(const std::string& text, const std::string& playerName) {
    return Utils::replaceAllInString(text, kHeroPlaceholder, playerName);
}

// A name that only contains the placeholder, such as "ヒカルの母", comes back unchanged.
std::string speakerName(const std::string& csvName) {
    return csvName == kHeroPlaceholder ? GameController::getInstance().getUserName() : csvName;
}
