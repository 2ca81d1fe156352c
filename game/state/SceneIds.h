// The scenes of the pack's story and the order in which they follow one another: the chapters
// the pack settings list (PackSettings), the branches their choices lead into, and what comes
// after each of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/storydata/PackSettings.h"

namespace scene_ids {

// The pack's settings as the story reads them now (the demo's when the pack gives none).
PackSettings settings();

// Where a new story begins: the first main chapter ("0" in the demo).
std::string openingScene();

// Every scene that has a step entry of its own, in the order a new story erases them: each
// chapter followed by the branches its choices lead into, main story first, then the side
// stories.
std::vector<std::string> allScenes();
std::vector<std::string> allScenes(const PackSettings& settings);

// A branch is a scene that a choice row of its parent names (the row's fileOne or fileTwo) and
// whose id is its parent's id and one more character. The parent of `scene` when it is such a
// branch, else the empty text: "10" and "RURI2" are no branches of "1" and "RURI" unless a choice
// of those names them.
std::string parentOf(std::string_view scene);
std::string parentOf(std::string_view scene, const PackSettings& settings);

// The chapter a scene belongs to: the scene itself when the settings list it, the chapter a
// branch (or a branch of a branch) was entered from, else the empty text.
std::string chapterOf(std::string_view scene, const PackSettings& settings);

// The scene played after `current` (exact, case-sensitive match): the next chapter of its story
// line, empty text when the line ends there, the opening for any id the story does not have.
// A branch that ends its chapter is followed by what follows its chapter, except in a chapter
// whose end offers a side chapter: there the branch leads back into its chapter.
std::string nextAfter(std::string_view current);
std::string nextAfter(std::string_view current, const PackSettings& settings);

}  // namespace scene_ids
