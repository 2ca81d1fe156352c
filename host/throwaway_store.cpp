// ThrowawayStore: making, opening and removing the folder of a run's own store.
#include "host/throwaway_store.h"

#include <cstdlib>
#include <filesystem>

#include "engine/services/persistent_store.h"

ThrowawayStore::ThrowawayStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hollowbright-store-XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure folder_ stays empty, which ready() and the
    // destructor read as no store.
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    engine::PersistentStore::instance().openInFolder(folder_);
}

ThrowawayStore::~ThrowawayStore() {
    if (folder_.empty()) return;
    // Closed before its files go; the error code keeps a failed removal from throwing here.
    engine::PersistentStore::instance().close();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
