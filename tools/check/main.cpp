// hollowbright-check DIR: checks a content pack. Prints one "file:row: message" line per
// finding; exits 0 when the pack is clean, 1 with findings, 2 when the pack cannot be read.
#include <cstdio>

#include "tools/check/pack_checker.h"
#include "tools/common/tool_options.h"

namespace {

// Printed to stdout when help is asked for and to stderr after a wrong call. The exit codes and
// the line format described here must stay in step with main.
constexpr const char* kUsage =
    "usage: hollowbright-check CONTENT_DIR\n"
    "\n"
    "Checks a content pack (a folder holding data/, res/, fonts/ and sounds/) for everything\n"
    "that would make the game show nothing or the wrong thing, and prints one line a finding:\n"
    "FILE:ROW: what is wrong: what the player will see. ROW is the CSV row (0 is the header,\n"
    "and 0 also stands for a whole file). The script and table columns are described in\n"
    "docs/script-reference.md. Lines marked \"notice:\" tell what works as meant but may\n"
    "surprise (a talk text the player scrolls to read whole); they leave the pack clean.\n"
    "Exit codes: 0 the pack is clean, 1 findings, 2 the folder cannot be read.\n";

}  // namespace

int main(int argc, char** argv) {
    // Comes before the argument count, so a request for help ends with code 0 however many
    // arguments there are.
    if (tools::asksForHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    check::CheckResult result = check::checkPack(argv[1]);
    // An unreadable folder gets its own code before the report is looked at, so it cannot pass for
    // a clean pack.
    if (!result.readable) {
        std::fprintf(stderr, "%s: not a readable directory\n", argv[1]);
        return 2;
    }
    // Findings and notices go to stdout while the closing verdict goes to stderr, so redirected
    // output holds only the lines of the report.
    for (const check::Finding& finding : result.report.findings()) {
        std::printf("%s\n", finding.line().c_str());
    }
    for (const check::Finding& notice : result.report.notices()) {
        std::printf("%s\n", notice.line().c_str());
    }
    // Notices do not count here: a pack with two notices and no findings prints both lines, is
    // called clean and exits with 0.
    if (result.report.clean()) {
        std::fprintf(stderr, "%s: clean\n", argv[1]);
        return 0;
    }
    std::fprintf(stderr, "%s: %zu finding(s)\n", argv[1], result.report.findings().size());
    return 1;
}
