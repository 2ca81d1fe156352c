// The chapter order and the branch rule, both read from the pack's settings and scripts.
#include "game/state/SceneIds.h"

#include <algorithm>
#include <set>

#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/SceneScript.h"

namespace scene_ids {
namespace {

constexpr int kChoiceKind = 9;
constexpr uint32_t kKindColumn = 3, kFileOneColumn = 15, kFileTwoColumn = 16;

// The id without its last character (a whole UTF-8 sequence); empty for an id of one character.
std::string withoutLastCharacter(std::string_view id) {
    size_t end = id.size();
    while (end > 0 && (static_cast<unsigned char>(id[end - 1]) & 0xC0) == 0x80) --end;
    if (end > 0) --end;
    return std::string(id.substr(0, end));
}

// The scenes the choice rows of `scene`'s script lead into, in the order of the rows.
std::vector<std::string> choiceTargetsOf(std::string_view scene) {
    std::vector<std::string> targets;
    CsvParser script(",");
    if (!openSceneScript(script, scene)) return targets;
    for (uint32_t r = 1; r < script.rowCount(); ++r) {
        if (cellNumber(script.getData(r, kKindColumn)) != kChoiceKind) continue;
        for (uint32_t column : {kFileOneColumn, kFileTwoColumn}) {
            std::string target(script.getData(r, column));
            if (!target.empty() && std::find(targets.begin(), targets.end(), target) == targets.end())
                targets.push_back(std::move(target));
        }
    }
    return targets;
}

bool choiceOfNames(std::string_view parent, std::string_view scene) {
    const std::vector<std::string> targets = choiceTargetsOf(parent);
    return std::find(targets.begin(), targets.end(), scene) != targets.end();
}

// The branches of `scene` in the order its choices name them, the settings' known ones first.
std::vector<std::string> branchesOf(const std::string& scene, const PackSettings& settings) {
    std::vector<std::string> branches;
    for (const auto& [branch, parent] : settings.knownBranches) {
        if (parent == scene) branches.push_back(branch);
    }
    for (std::string& target : choiceTargetsOf(scene)) {
        if (withoutLastCharacter(target) == scene &&
            std::find(branches.begin(), branches.end(), target) == branches.end())
            branches.push_back(std::move(target));
    }
    return branches;
}

const StoryStrand* lineOf(const std::string& chapter, const PackSettings& settings, size_t& index) {
    auto find = [&](const StoryStrand& line) {
        auto it = std::find(line.chapters.begin(), line.chapters.end(), chapter);
        if (it == line.chapters.end()) return false;
        index = size_t(it - line.chapters.begin());
        return true;
    };
    if (find(settings.main)) return &settings.main;
    for (const StoryStrand& side : settings.sideStories) {
        if (find(side)) return &side;
    }
    return nullptr;
}

bool opensSideChapter(const std::string& chapter, const PackSettings& settings) {
    return std::any_of(settings.opens.begin(), settings.opens.end(),
                       [&](const auto& entry) { return entry.first == chapter; });
}

}  // namespace

PackSettings settings() {
    return readPackSettings();
}

std::string openingScene() {
    return settings().openingChapter();
}

std::vector<std::string> allScenes() {
    return allScenes(settings());
}

std::vector<std::string> allScenes(const PackSettings& settings) {
    std::vector<std::string> all;
    std::set<std::string> seen;
    // Depth first, so a branch stands right after the scene whose choice leads into it.
    auto visit = [&](auto& self, const std::string& scene) -> void {
        if (!seen.insert(scene).second) return;
        all.push_back(scene);
        for (const std::string& branch : branchesOf(scene, settings)) self(self, branch);
    };
    for (const std::string& chapter : settings.allChapters()) visit(visit, chapter);
    return all;
}

std::string parentOf(std::string_view scene) {
    return parentOf(scene, settings());
}

std::string parentOf(std::string_view scene, const PackSettings& settings) {
    for (const auto& [branch, parent] : settings.knownBranches) {
        if (branch == scene) return parent;
    }
    std::string parent = withoutLastCharacter(scene);
    if (parent.empty() || !choiceOfNames(parent, scene)) return {};
    return parent;
}

std::string chapterOf(std::string_view scene, const PackSettings& settings) {
    std::string id(scene);
    // A branch is at least one character longer than its parent, so the walk ends.
    while (!id.empty()) {
        size_t index = 0;
        if (lineOf(id, settings, index)) return id;
        id = parentOf(id, settings);
    }
    return {};
}

std::string nextAfter(std::string_view current) {
    return nextAfter(current, settings());
}

std::string nextAfter(std::string_view current, const PackSettings& settings) {
    const std::string chapter = chapterOf(current, settings);
    size_t index = 0;
    const StoryStrand* line = chapter.empty() ? nullptr : lineOf(chapter, settings, index);
    if (line == nullptr) return settings.openingChapter();
    if (chapter != current && opensSideChapter(chapter, settings)) return chapter;
    return index + 1 < line->chapters.size() ? line->chapters[index + 1] : std::string();
}

}  // namespace scene_ids
