// Scene scripts: naming and opening the script of a scene.
#include "game/storydata/SceneScript.h"

#include "game/storydata/CsvParser.h"

std::string sceneScriptFile(std::string_view sceneId) {
    // The length 3 is given explicitly because a view built from the bare literal would end at its
    // zero byte and leave that byte unchecked.
    if (sceneId.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return {};
    std::string name = "data/";
    name.append(sceneId);
    name.append("章.csv");
    return name;
}

bool openSceneScript(CsvParser& parser, std::string_view sceneId) {
    std::string file = sceneScriptFile(sceneId);
    return !file.empty() && parser.openFile(file, "\n");
}
