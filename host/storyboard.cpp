// The storyboard: the story player's step hook pictures each step as it gives way to the next.
#include "host/storyboard.h"

#include <filesystem>
#include <iostream>
#include <set>

#include "engine/harness/node_query.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/state/GameController.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/SceneScript.h"
#include "host/pack_scenes.h"
#include "host/picture_run.h"
#include "host/start_scene.h"

namespace {

constexpr int kMaxMoves = 4000;
constexpr int kStallMoves = 60;  // moves without the step changing: the story is stuck

// Takes the caution screen away and puts a story player for the scene's first step in its place,
// as a screen that starts a chapter does.
void startScene(PictureRun& run, const std::string& scene) {
    run.harness().advanceFrames(2);  // the phone frame brings up its first screen
    for (engine::Node* child : std::vector<engine::Node*>(run.root()->children()))
        if (child->typeName() == "Layer_Caution") child->removeFromParent();
    auto& game = GameController::getInstance();
    game.setCurrentGameScene(scene);
    game.setCurrentGameStepInScene(1, scene);
    if (Layer_GamePlay* play = Layer_GamePlay::create())
        run.root()->addChild(play, Layer_GamePlay::kZInRootScene);
}

}  // namespace

int runStoryboard(const HostOptions& options) {
    const std::string& scene = options.storyboardScene;
    PictureRun run(options);
    if (!run.ready()) {
        std::cerr << "hollowbright: --storyboard: cannot make a folder for its own store\n";
        return 1;
    }
    if (sceneStepCount(contentRootFor(options), scene) == 0) {
        std::cerr << "hollowbright: --storyboard: the pack has no scene \"" << scene
                  << "\" (no data/" << scene << "章.csv with steps in " << contentRootFor(options)
                  << "); its scenes: " << knownScenes(contentRootFor(options)) << "\n";
        return 2;
    }

    StoryDriver& driver = run.driver();
    engine::ContactSheet sheet(
        {.columns = 6, .shrink = 3, .captionFont = PictureRun::kCaptionFont, .captionSize = 16});
    Layer_GamePlay::setBeforeStepLeftHook([&](Layer_GamePlay& play) {
        engine::CapturedImage shot;
        // A step left through the lock is pictured with the lock over it, the code typed.
        const bool locked = engine::findFirstOfType(&play, "Layer_EnterPassCode") != nullptr;
        const std::string caption = driver.stepCaption() + (locked ? " (lock)" : "");
        if (run.capture(shot)) sheet.add(shot, caption);
        std::cout << "cell " << sheet.cellCount() << ": " << caption << "\n";
    });
    startScene(run, scene);

    int code = 0;
    std::string lastKey;
    int still = 0;
    for (int move = 0; move < kMaxMoves && driver.player(); ++move) {
        driver.settle(0.5);
        const std::string key = driver.stepKey();
        still = key == lastKey ? still + 1 : 0;
        lastKey = key;
        if (still > kStallMoves) {
            std::cerr << "hollowbright: --storyboard " << scene << ": the story stops at "
                      << driver.stepCaption() << " and no tap moves it on\n";
            code = 1;
            break;
        }
        driver.moveOn(options.choose);
    }
    if (code == 0 && driver.player()) {
        std::cerr << "hollowbright: --storyboard " << scene << ": gave up after " << kMaxMoves
                  << " moves at " << driver.stepCaption() << "\n";
        code = 1;
    }
    Layer_GamePlay::setBeforeStepLeftHook(nullptr);
    if (code == 0 && driver.find("Layer_EndGameScene")) {
        driver.settle();
        engine::CapturedImage shot;
        if (run.capture(shot)) sheet.add(shot, "end of chapter");
        std::cout << "cell " << sheet.cellCount() << ": end of chapter\n";
    }
    if (!sheet.write(options.outFile)) {
        std::cerr << "hollowbright: --storyboard: cannot write " << options.outFile << "\n";
        return 1;
    }
    std::cout << "storyboard: " << sheet.cellCount() << " cells on " << options.outFile << "\n";
    return code;
}
