// The hero's name in story texts: every text writes the hero as the placeholder, and every
// screen shows the name the player chose in its place.
#pragma once

#include <string>

#include "engine/render/label_fit.h"

// Every story text writes the hero as this; the player's chosen name is shown in its place.
inline constexpr const char* kHeroPlaceholder = "ヒカル";

// The text with every placeholder replaced by the player's name.
std::string withPlayerName(const std::string& text);
// The same with the name already read, for screens that put it into many texts at once.
std::string withPlayerName(const std::string& text, const std::string& playerName);
// A speaker's name as shown: the player's name when it is exactly the placeholder.
std::string speakerName(const std::string& csvName);

// How a name is fitted into the room a screen has for it: at the screen's own size while it
// fits, else smaller down to six tenths of it, then cut with an ellipsis (any name the name
// field accepts, 50 letters, fits so).
inline constexpr float kSmallestNameScale = 0.6f;
inline engine::FitLimits nameLimits(float fontSize, float room) {
    return {fontSize, fontSize * kSmallestNameScale, room};
}
