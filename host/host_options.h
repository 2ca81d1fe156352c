// The host program's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

struct HostOptions {
    bool headless = false;
    bool help = false;
    bool demo = false;                     // --demo: the engine's demo scene instead of the game
    std::optional<engine::Size> viewSize;  // --size WxH, in view pixels
    std::string scenarioFile;              // --scenario FILE
    std::string contentDir;                // --content DIR
    std::string dataDir;                   // --data-dir DIR
    std::optional<float> density;          // --density N
    std::string ads = "fill";              // --ads fill|none|slow: the house ads' network
    std::string tourFile;                  // --tour FILE.png: the contact sheet of the tour
    std::string storyboardScene;           // --storyboard SCENE
    int choose = 1;                        // --choose 1|2|both: the option a storyboard takes
                                           // (kChooseBoth: each in turn, on one sheet)
    std::string startScene;                // --scene ID: the story player first, at that scene
    int startStep = 0;                     // --step N: its row N (0: begun as a chapter starts)
    std::string outFile;                   // --out FILE.png: the storyboard's sheet
};

inline constexpr int kChooseBoth = 0;

struct HostOptionsResult {
    HostOptions options;
    std::string error;  // empty when the command line was understood
};

// Parses the arguments after the program name. Options take their value as the next argument
// or after '=' ("--size 750x1334", "--size=750x1334").
HostOptionsResult parseHostOptions(const std::vector<std::string>& args);

// The --help text.
std::string hostUsage(const std::string& program);
