// Looking up the scenes of a content pack from the host's command line.
#include "host/pack_scenes.h"

#include <filesystem>
#include <set>

#include "engine/resources/resource_files.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/SceneScript.h"

size_t sceneStepCount(const std::string& contentRoot, const std::string& scene) {
    const std::string file = sceneScriptFile(scene);
    if (file.empty()) return 0;
    std::optional<std::string> text = engine::ResourceFiles::readResolved(contentRoot + "/" + file);
    if (!text) return 0;
    // Text mode, as the game reads its data files: the text ends at the first zero byte.
    if (const size_t zero = text->find('\0'); zero != std::string::npos) text->resize(zero);
    CsvParser script(",");
    if (!script.appendText(std::move(*text), "\n") || script.rowCount() < 2) return 0;
    return script.rowCount() - 1;
}

std::string knownScenes(const std::string& contentRoot) {
    std::set<std::string> ids;
    const std::string suffix = "章.csv";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentRoot + "/data", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            ids.insert(name.substr(0, name.size() - suffix.size()));
    }
    std::string list;
    for (const std::string& id : ids) list += (list.empty() ? "" : ", ") + id;
    return list;
}
