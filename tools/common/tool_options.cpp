// "--name VALUE" options and whole-file reads for the content tools.
#include "tools/common/tool_options.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tools {

// Turns a command line into a map of options and reads whole files, reporting failure as nullopt
// and leaving messages to the caller.
std::optional<Options> parseOptions(int argc, const char* const* argv,
                                    std::initializer_list<std::string_view> known,
                                    std::initializer_list<std::string_view> required) {
    Options options;
    for (int i = 1; i < argc; i += 2) {
        // Names sit at odd places, and whatever follows one is its value, even another option's
        // name.
        const std::string_view name = argv[i];
        if (std::find(known.begin(), known.end(), name) == known.end()) return std::nullopt;
        if (i + 1 >= argc) return std::nullopt;
        options[std::string(name)] = argv[i + 1];
    }
    for (std::string_view name : required) {
        // optionOr gives empty text for an absent option, so this one test covers missing and
        // empty values.
        if (optionOr(options, name).empty()) return std::nullopt;
    }
    return options;
}

bool asksForHelp(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

std::string optionOr(const Options& options, std::string_view name) {
    auto found = options.find(name);
    return found == options.end() ? std::string() : found->second;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on text, not on in, so it comes back as empty text rather
    // than nullopt.
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace tools
