// Where the persistent store lives when the host names no folder: $HOLLOWBRIGHT_DATA_DIR, else
// $XDG_DATA_HOME/hollowbright, else ~/.local/share/hollowbright (empty variables count as unset).
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/services/persistent_store.h"

namespace engine {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeFolder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

std::string dataFolder() {
    if (std::string dir = environment("HOLLOWBRIGHT_DATA_DIR"); !dir.empty()) return dir;
    if (std::string xdg = environment("XDG_DATA_HOME"); !xdg.empty()) return xdg + "/hollowbright";
    return homeFolder() + "/.local/share/hollowbright";
}

}  // namespace

std::string PersistentStore::defaultPath() {
    return dataFolder() + "/store.sqlite3";
}

}  // namespace engine
