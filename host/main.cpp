// The desktop program: plays the host application's role for the game module. It reads the
// command line, points the resources and the store at their folders, installs the desktop host
// bridge and the house ads, and runs the start scene headless or in a window.
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/services/audio_player.h"
#include "engine/services/device.h"
#include "engine/services/persistent_store.h"
#include "engine/services/scratch_store.h"
#include "engine/services/speech.h"
#include "game/app/FirstScreen.h"
#include "game/platform/DesktopHostBridge.h"
#include "host/desktop_input.h"
#include "host/host_options.h"
#include "host/host_run.h"
#include "host/house_ads.h"
#include "host/pack_scenes.h"
#include "host/scenario_steps.h"
#include "host/start_scene.h"
#include "host/storyboard.h"
#include "host/tour.h"

namespace {

constexpr int kExitUsage = 2;

bool isDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void installHostBridge(const HostOptions& options) {
    DesktopHostBridge::Metrics metrics;
    if (options.density) metrics.density = *options.density;
    if (options.viewSize) {
        metrics.screenWidth = static_cast<int>(options.viewSize->width);
        metrics.screenHeight = static_cast<int>(options.viewSize->height);
    }
    HostBridge::install(std::make_unique<DesktopHostBridge>(metrics));
}

// A --scene the pack has a script for, and a --step within it; else the exit code and why.
int checkStartScene(const std::string& program, const HostOptions& options,
                    const std::string& content) {
    const size_t steps = sceneStepCount(content, options.startScene);
    if (steps == 0) {
        std::cerr << program << ": --scene: the pack has no scene \"" << options.startScene
                  << "\" (no data/" << options.startScene << "章.csv with steps in " << content
                  << "); its scenes: " << knownScenes(content) << "\n";
        return kExitUsage;
    }
    if (static_cast<size_t>(options.startStep) > steps) {
        std::cerr << program << ": --step " << options.startStep << ": scene " << options.startScene
                  << " has " << steps << " step" << (steps == 1 ? "" : "s") << " (rows 1 to "
                  << steps << ")\n";
        return kExitUsage;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = "hollowbright";
    // A peer that closes its end of a socket or pipe (the speech daemon, a terminal's pager) makes
    // a write fail with EPIPE, which the writer handles; it never ends the game.
    std::signal(SIGPIPE, SIG_IGN);
    const HostOptionsResult parsed =
        parseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << program << ": " << parsed.error << " (see --help)\n";
        return kExitUsage;
    }
    const HostOptions& options = parsed.options;
    if (options.help) {
        std::cout << hostUsage(program);
        return 0;
    }

    engine::Scenario scenario;
    if (!options.scenarioFile.empty()) {
        const auto text = readFile(options.scenarioFile);
        if (!text) {
            std::cerr << program << ": cannot read the scenario " << options.scenarioFile << "\n";
            return kExitUsage;
        }
        scenario = engine::parseScenario(*text, hostScenarioSteps(), isDesktopKeyName);
        if (scenario.error) {
            std::cerr << program << ": " << options.scenarioFile << ": "
                      << scenario.error->describe() << "\n";
            return kExitUsage;
        }
    }
    const std::string content = contentRootFor(options);
    if (!options.demo && !isDirectory(content)) {
        std::cerr << program << ": the content folder " << (content.empty() ? "(none)" : content)
                  << " does not exist"
                  << (options.contentDir.empty() ? " (build the demo pack, or give --content)" : "")
                  << "\n";
        return kExitUsage;
    }
    if (!options.startScene.empty()) {
        if (const int code = checkStartScene(program, options, content)) return code;
    }
    // Playing from a chosen scene leaves the player's own progress alone.
    std::unique_ptr<engine::ScratchStore> sceneStore;
    if (!options.startScene.empty() && options.dataDir.empty()) {
        sceneStore = std::make_unique<engine::ScratchStore>();
        if (!sceneStore->ready()) {
            std::cerr << program << ": --scene: cannot make a folder for its own store\n";
            return 1;
        }
    }
    if (!options.dataDir.empty() &&
        !engine::PersistentStore::instance().openInFolder(options.dataDir)) {
        // The store has said why on stderr; the session goes on with its entries in memory and
        // the store saves them as soon as the folder takes writes again.
        std::cerr << program
                  << ": --data-dir: progress is kept in memory until the folder can be written\n";
    }
    installHostBridge(options);
    // The tour and the storyboard read on through every chapter: no interstitial may stop them.
    const bool picturesOnly = !options.tourFile.empty() || !options.storyboardScene.empty();
    if (!picturesOnly) installHouseAds(options);

    // Headless runs show no message box, open no link, play no sound and read nothing aloud.
    engine::Device::instance().setHeadless(options.headless);
    if (options.headless) {
        engine::AudioPlayer::instance().start(engine::AudioBackendKind::Silent);
        engine::Speech::instance().useVoice(nullptr);
    }

    if (picturesOnly) {
        const int code = options.tourFile.empty() ? runStoryboard(options) : runTour(options);
        engine::AudioPlayer::instance().shutdown();
        return code;
    }
    if (!options.startScene.empty()) openStoryFirst(options.startScene, options.startStep);
    const std::vector<engine::ScenarioStep>* steps =
        options.scenarioFile.empty() ? nullptr : &scenario.steps;
    const int code = options.headless ? runHeadless(options, steps) : runWindow(options, steps);
    engine::AudioPlayer::instance().shutdown();
    engine::Speech::instance().shutdown();
    // What the store could not write yet is tried once more; what it still refuses is counted.
    engine::PersistentStore::instance().close();
    return code;
}
