// SceneStartChatUser: the chat user a scene began with, one store entry per scene.
#include "game/state/SceneStartChatUser.h"

#include "engine/services/persistent_store.h"
#include "game/state/GameController.h"

namespace scene_start_chat_user {

namespace {

std::string keyOf(const std::string& scene) {
    return kKeyPrefix + scene;
}

}  // namespace

void record(const std::string& scene) {
    const int user = GameController::getInstance().getCurrentUserId();
    auto& store = engine::PersistentStore::instance();
    store.setInt(keyOf(scene), user);
    store.flush();
}

std::optional<int> of(const std::string& scene) {
    auto& store = engine::PersistentStore::instance();
    if (!store.has(keyOf(scene))) return std::nullopt;
    return store.getInt(keyOf(scene));
}

}  // namespace scene_start_chat_user
