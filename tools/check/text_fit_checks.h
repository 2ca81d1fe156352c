// Texts that do not fit the boxes the game draws them in, measured by the game's own story
// player on a headless stage, with the pack's fonts and pictures: a veil text beyond the phone
// screen, a speaker name reaching the pause button, a choice option spilling out of its button,
// a chat notification cut by its banner (findings), and a talk text taller than the text box (a
// notice: the text box scrolls, so the player can still read it all).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tools/check/check_report.h"

namespace check {

// A scene whose script was read, with the rows whose cells cannot be trusted (left unmeasured).
struct MeasuredScene {
    std::string id;
    std::string file;
    std::set<uint32_t> skipRows;
};

// Measures the steps of the scenes at the player's default text size on the design view
// (750x1334), on a store of its own. Texts in a font that cannot be opened are not measured:
// the font's own finding says why.
void checkTextFits(const std::vector<MeasuredScene>& scenes, Report& report);

}  // namespace check
