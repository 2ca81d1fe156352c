// The first screen: the caution notice, or the story player the desktop asked for.
#include "game/app/FirstScreen.h"

#include <optional>

#include "game/app/GameScene.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/screens/Layer_Caution.h"
#include "game/state/GameController.h"

namespace {

// A requested scene and step wait in one process-wide optional. While it is filled, the story
// player takes the caution notice's place and brings its own z-order, so openStoryFirst must run
// before the other two functions are called.
struct StoryOpening {
    std::string scene;
    int step = 0;
};

std::optional<StoryOpening>& storyOpening() {
    static std::optional<StoryOpening> opening;
    return opening;
}

}  // namespace

void openStoryFirst(const std::string& scene, int step) {
    storyOpening() = StoryOpening{scene, step};
}

engine::Node* createFirstScreen() {
    const std::optional<StoryOpening>& opening = storyOpening();
    if (!opening) return Layer_Caution::create();
    auto& game = GameController::getInstance();
    // The player's create() takes no arguments: scene and step reach it through the controller.
    game.setCurrentGameScene(opening->scene);
    game.setCurrentGameStepInScene(opening->step, opening->scene);
    return Layer_GamePlay::create();
}

int firstScreenZOrder() {
    return storyOpening() ? Layer_GamePlay::kZInRootScene : GameScene::kFirstScreenZOrder;
}
