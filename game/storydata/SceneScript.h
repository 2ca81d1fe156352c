// Scene scripts: the resource file that holds the steps of one scene, "data/<scene id>章.csv".
#pragma once

#include <string>
#include <string_view>

class CsvParser;

// Resource name of the scene's script, or the empty text when the id cannot name one: scene ids
// come from the persistent store and from data files, so an id holding a path separator or a
// zero byte (which would name a file in another folder) names no script.
std::string sceneScriptFile(std::string_view sceneId);

// Appends the rows of the scene's script to `parser` (field separator as the parser has it, one
// row per line); false when the id names no script or the file is missing.
bool openSceneScript(CsvParser& parser, std::string_view sceneId);
