// The storyboard: one scene of a pack played headless through the real story player, every
// step tapped through as a player would (each reveal completed, the chosen option taken, the
// stored code typed at a lock), and pictured on a contact sheet, one cell a step, captioned with
// the script file, the row and the step's kind. A step that passes at once, which a player never
// sees, still gets its cell. The captions are also printed, one line a cell.
#pragma once

#include "host/host_options.h"

// Returns the exit code: 0 written, 1 the story stopped or the sheet could not be written, 2 no
// such scene in the pack.
int runStoryboard(const HostOptions& options);
