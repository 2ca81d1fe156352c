// EntryInterstitial: the claim of the ad due at the story player's entry, held between the tap
// that leads into the story and the screen change's midpoint that builds the player.
#include "game/state/EntryInterstitial.h"

#include "game/state/GameController.h"

namespace entry_interstitial {
namespace {

bool& claimed() {
    static bool value = false;
    return value;
}

}  // namespace

void claim(bool dueNow) {
    auto& game = GameController::getInstance();
    const bool stored = game.needShowInterstitialAd();
    if (stored) game.setNeedShowInterstitialAd(false);
    claimed() = claimed() || stored || dueNow;
}

bool isClaimed() {
    return claimed();
}

bool take() {
    const bool due = claimed();
    claimed() = false;
    return due;
}

}  // namespace entry_interstitial
