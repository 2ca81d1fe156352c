// The desktop host's start of the game.
#include "game/app/DesktopLaunch.h"

#include "engine/core/stage.h"
#include "game/app/ApplicationOwner.h"
#include "game/app/NativeEntry.h"

engine::Node* startDesktopGame(const std::string& contentRoot) {
    startModule();
    currentApplication()->launchFinished({contentRoot});
    return engine::Stage::instance().runningScene();
}
