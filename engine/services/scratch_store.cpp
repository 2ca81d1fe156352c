// ScratchStore: making, opening and removing the folder of a run's own store.
#include "engine/services/scratch_store.h"

#include <cstdlib>
#include <filesystem>

#include "engine/services/persistent_store.h"

namespace engine {

ScratchStore::ScratchStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hollowbright-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    PersistentStore::instance().openInFolder(folder_);
}

ScratchStore::~ScratchStore() {
    if (folder_.empty()) return;
    PersistentStore::instance().close();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace engine
