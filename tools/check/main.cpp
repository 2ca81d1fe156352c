// hollowbright-check DIR: checks a content pack. Prints one "file:row: message" line per
// finding; exits 0 when the pack is clean, 1 with findings, 2 when the pack cannot be read.
#include <cstdio>

#include "tools/check/pack_checker.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hollowbright-check CONTENT_DIR\n");
        return 2;
    }
    check::CheckResult result = check::checkPack(argv[1]);
    if (!result.readable) {
        std::fprintf(stderr, "%s: not a readable directory\n", argv[1]);
        return 2;
    }
    for (const check::Finding& finding : result.report.findings()) {
        std::printf("%s\n", finding.line().c_str());
    }
    if (result.report.clean()) {
        std::fprintf(stderr, "%s: clean\n", argv[1]);
        return 0;
    }
    std::fprintf(stderr, "%s: %zu finding(s)\n", argv[1], result.report.findings().size());
    return 1;
}
