// The checks of a content pack, grouped by what they read. Each adds its findings to the report.
#pragma once

#include "tools/check/check_report.h"
#include "game/storydata/PackSettings.h"
#include "tools/check/pack_index.h"

namespace check {

// The pack settings table; points the resource lookup at the pack's own names for fixed files.
// Returns the settings the game will play.
PackSettings checkSettings(PackIndex& index, Report& report);
// Sheets, fixed pictures (the chapter buttons of the settings' story lines among them), fonts and
// fixed sounds.
void checkResources(PackIndex& index, const PackSettings& settings, Report& report);
// Cells of a table or script (header included) that are not valid UTF-8, one finding a row.
void checkText(const CsvParser& table, const std::string& file, Report& report);
// The data tables other than the scene scripts (the title cards of the settings' chapters).
void checkTables(PackIndex& index, const PackSettings& settings, Report& report);
// Content the game shows as it is but an author surely did not mean (odd counters, chat rows
// filed under no scene, titles with control characters or far too long, rows of only an id, a
// profile table without profiles, talk texts far longer than the text box).
void checkAuthoringSlips(PackIndex& index, Report& report);
// Every scene reachable from the prologue, the chapter order, the archive and the choices,
// and every step of their scripts.
void checkScenes(PackIndex& index, Report& report);

}  // namespace check
