// The process-wide owner of the application object.
#include "game/app/ApplicationOwner.h"

#include <utility>

#include "engine/services/audio_player.h"
#include "engine/services/speech.h"
#include "game/base/SoundController.h"

namespace {

std::unique_ptr<GameApplication>& owned() {
    // The services the application's destructor reaches are made first, so that at process end
    // they are destroyed after it.
    static std::unique_ptr<GameApplication> app = [] {
        engine::AudioPlayer::instance();
        engine::Speech::instance();
        SoundController::getInstance();
        return std::unique_ptr<GameApplication>();
    }();
    return app;
}

}  // namespace

GameApplication* currentApplication() {
    return owned().get();
}

void installApplication(std::unique_ptr<GameApplication> app) {
    std::unique_ptr<GameApplication> previous = std::exchange(owned(), std::move(app));
    previous.reset();
}
