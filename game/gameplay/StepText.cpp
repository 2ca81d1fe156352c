// Reading the values a step carries in its text, and the hero's name in story texts.
#include "game/gameplay/StepText.h"

#include "game/base/Utils.h"
#include "game/state/GameController.h"
#include "game/storydata/CellNumber.h"

namespace {
constexpr size_t kWordBytes = 5;
}  // namespace

int numberAfterWord(std::string_view text) {
    if (text.size() <= kWordBytes) return 0;
    return cellNumber(text.substr(kWordBytes));
}

std::string withPlayerName(const std::string& text) {
    return Utils::replaceAllInString(text, kHeroPlaceholder,
                                     GameController::getInstance().getUserName());
}

std::string speakerName(const std::string& csvName) {
    return csvName == kHeroPlaceholder ? GameController::getInstance().getUserName() : csvName;
}
