// The process-wide owner of the application object.
#include "game/app/ApplicationOwner.h"

#include <utility>

namespace {

std::unique_ptr<GameApplication>& owned() {
    static std::unique_ptr<GameApplication> app;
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
