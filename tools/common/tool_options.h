// The command lines of the content tools: "--name VALUE" pairs, and the whole-file read of the
// recipe table a tool is given.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

using Options = std::map<std::string, std::string, std::less<>>;

// Reads argv[1..] as "--name VALUE" pairs (a later pair of the same name wins). nullopt when a
// name is not in `known`, a name lacks its value, or a name in `required` is missing or empty.
std::optional<Options> parseOptions(int argc, const char* const* argv,
                                    std::initializer_list<std::string_view> known,
                                    std::initializer_list<std::string_view> required);

// Whether the command line asks for the usage ("--help" or "-h" anywhere in it).
bool asksForHelp(int argc, const char* const* argv);

// The value of an option, or empty text when it was not given.
std::string optionOr(const Options& options, std::string_view name);

// The whole file, byte for byte; nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace tools
