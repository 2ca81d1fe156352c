// FirstRun: the once-only marks in the store.
#include "game/state/FirstRun.h"

#include "engine/services/persistent_store.h"

namespace first_run {

bool controlsGuideShown() {
    return engine::PersistentStore::instance().getBool(kControlsGuideKey, false);
}

void setControlsGuideShown() {
    auto& store = engine::PersistentStore::instance();
    store.setBool(kControlsGuideKey, true);
    store.flush();
}

}  // namespace first_run
