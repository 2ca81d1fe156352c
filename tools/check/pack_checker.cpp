// The content-pack checker: opens the pack with the game's resource lookup and runs the checks.
#include "tools/check/pack_checker.h"

#include "tools/check/checks.h"
#include "tools/check/pack_index.h"

namespace check {

CheckResult checkPack(const std::string& root) {
    CheckResult result;
    PackIndex index;
    if (!index.open(root)) return result;
    result.readable = true;
    const PackSettings settings = checkSettings(index, result.report);
    checkResources(index, settings, result.report);
    checkTables(index, settings, result.report);
    checkScenes(index, result.report);
    checkAuthoringSlips(index, result.report);
    return result;
}

}  // namespace check
