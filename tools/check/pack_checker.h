// The content-pack checker: everything in a pack that would make the game show nothing or the
// wrong thing, as findings "file:row: message".
#pragma once

#include <string>

#include "tools/check/check_report.h"

namespace check {

struct CheckResult {
    bool readable = false;  // false: the directory is not there or not a directory
    Report report;
};

CheckResult checkPack(const std::string& root);

}  // namespace check
