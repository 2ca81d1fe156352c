// Starting another program from a benchmark: the program and its arguments, its output (and, if
// asked, its error messages) sent to /dev/null.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// The started process's id, or 0 when it could not be started.
inline pid_t spawnQuietly(std::vector<std::string> args, bool quietErrors = false) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    if (quietErrors) posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ) != 0) child = 0;
    posix_spawn_file_actions_destroy(&quiet);
    return child;
}
