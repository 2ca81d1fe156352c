// The names of the step kinds as script authors read them: the storyboard's captions print them
// ("Talk", "MaskNarrationOrange"), and the pack checker turns a kind written as a word back into
// the number the kind cell must hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/storydata/ActionId.h"

std::string actionName(ActionId kind);
// The kind a name stands for, compared without regard to case; nothing for an unknown word.
std::optional<ActionId> actionNamed(std::string_view name);
