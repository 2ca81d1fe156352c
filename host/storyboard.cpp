// The storyboard: the story player's step hook pictures each step as it gives way to the next.
#include "host/storyboard.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "engine/harness/node_query.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/state/GameController.h"
#include "host/pack_scenes.h"
#include "host/picture_run.h"
#include "host/start_scene.h"

namespace {

constexpr int kMaxMoves = 4000;
constexpr int kStallMoves = 60;  // moves without the step changing: the story is stuck
constexpr int kConditionTimed = 2;
constexpr int kConditionImmediate = 3;

// Takes every screen off the root scene but the phone frame (the caution notice, or the end of
// the chapter a first pass reached) and puts a story player for the scene in its place at step
// 0, as a screen that starts a chapter does: the chapter's title card comes first.
void startScene(PictureRun& run, const std::string& scene) {
    run.harness().advanceFrames(2);  // the phone frame brings up its first screen
    for (engine::Node* child : std::vector<engine::Node*>(run.root()->children()))
        if (child->typeName() != "BackgroundLayer") child->removeFromParent();
    auto& game = GameController::getInstance();
    game.setNeedBackToMainChapter(false);
    game.setCurrentGameScene(scene);
    game.setCurrentGameStepInScene(0, scene);
    if (Layer_GamePlay* play = Layer_GamePlay::create())
        run.root()->addChild(play, Layer_GamePlay::kZInRootScene);
}

// Whether the step on screen gives way to the next without the player: the next step comes at
// once or after a pause.
bool passesByItself(const Layer_GamePlay& play) {
    const int condition = play.nextAction ? play.nextAction->getConditionId() : 0;
    return condition == kConditionTimed || condition == kConditionImmediate;
}

// The mark of a cell whose step passes by itself: an amber band across the top of the picture,
// which a reader sees at a glance on a sheet of many cells.
void markPassingByItself(engine::CapturedImage& shot) {
    const int band = std::max(1, shot.height / 40);
    for (int y = 0; y < band && y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            uint8_t* pixel = &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4];
            pixel[0] = 0xf5, pixel[1] = 0xa6, pixel[2] = 0x23, pixel[3] = 0xff;
        }
    }
}

// "2章.csv row 5: Choice", "2章.csv: title card" for the card before row 1.
std::string cellCaption(StoryDriver& driver, const Layer_GamePlay& play) {
    auto& game = GameController::getInstance();
    const std::string scene = game.getCurrentGameScene();
    if (game.getCurrentGameStepInScene(scene) == 0) return scene + "章.csv: title card";
    std::string caption = driver.stepCaption();
    if (engine::findFirstOfType(const_cast<Layer_GamePlay*>(&play), "Layer_EnterPassCode"))
        caption += " (lock)";  // pictured with the lock over it, the code typed
    if (passesByItself(play)) caption += " (passes by itself)";
    return caption;
}

// Why a story stopped on a choice: the branches it names that have no script.
std::string missingBranches(const Layer_GamePlay* play, const std::string& contentRoot) {
    if (play == nullptr || !play->currentAction ||
        play->currentAction->getActionId() != ActionId::Choice)
        return {};
    std::string missing;
    for (const std::string& branch :
         {play->currentAction->getFileOne(), play->currentAction->getFileTwo()}) {
        if (sceneStepCount(contentRoot, branch) > 0) continue;
        missing +=
            (missing.empty() ? "" : ", ") +
            (branch.empty() ? std::string("an empty cell")
                            : "\"" + branch + "\" (no data/" + branch + "章.csv with steps)");
    }
    return missing.empty() ? std::string() : ": its branch " + missing + " cannot be played";
}

// One pass through the scene taking `choice` at every choice; 0 when it reached the end.
int playThrough(PictureRun& run, const HostOptions& options, int choice) {
    StoryDriver& driver = run.driver();
    const std::string& scene = options.storyboardScene;
    std::string lastKey;
    int still = 0;
    for (int move = 0; move < kMaxMoves && driver.player(); ++move) {
        driver.settle(0.5);
        const std::string key = driver.stepKey();
        still = key == lastKey ? still + 1 : 0;
        lastKey = key;
        if (still > kStallMoves) {
            std::cerr << "hollowbright: --storyboard " << scene << ": the story stops at "
                      << driver.stepCaption()
                      << missingBranches(driver.player(), contentRootFor(options))
                      << " and no tap moves it on\n";
            return 1;
        }
        driver.moveOn(choice);
    }
    if (driver.player()) {
        std::cerr << "hollowbright: --storyboard " << scene << ": gave up after " << kMaxMoves
                  << " moves at " << driver.stepCaption() << "\n";
        return 1;
    }
    return 0;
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
    engine::ContactSheet sheet({.columns = 6,
                                .shrink = 3,
                                .captionFont = PictureRun::kCaptionFont,
                                .captionSize = 16,
                                .captionLines = 3});
    auto addCell = [&](engine::CapturedImage& shot, const std::string& caption) {
        if (!shot.rgba.empty()) sheet.add(shot, caption);
        std::cout << "cell " << sheet.cellCount() << ": " << caption << "\n";
    };
    // With both options the second pass pictures the scene from its first choice on, each cell
    // after the choice marked with the option taken.
    const std::vector<int> passes =
        options.choose == kChooseBoth ? std::vector<int>{1, 2} : std::vector<int>{options.choose};
    int pass = 0;
    bool picturing = true;
    std::string suffix;
    Layer_GamePlay::setBeforeStepLeftHook([&](Layer_GamePlay& play) {
        const bool choice =
            play.currentAction && play.currentAction->getActionId() == ActionId::Choice;
        if (!picturing && !choice) return;
        picturing = true;
        engine::CapturedImage shot;
        std::string caption = cellCaption(driver, play);
        if (run.capture(shot) && passesByItself(play)) markPassingByItself(shot);
        if (choice && passes.size() > 1) {
            suffix = " [option " + std::to_string(passes[pass]) + "]";
            caption += " → option " + std::to_string(passes[pass]);
        } else {
            caption += suffix;
        }
        addCell(shot, caption);
    });

    int code = 0;
    for (pass = 0; pass < static_cast<int>(passes.size()) && code == 0; ++pass) {
        picturing = pass == 0;
        suffix.clear();
        startScene(run, scene);
        code = playThrough(run, options, passes[pass]);
        if (code == 0 && driver.find("Layer_EndGameScene")) {
            driver.settle();
            engine::CapturedImage shot;
            run.capture(shot);
            addCell(shot, "end of chapter" + suffix);
        }
    }
    Layer_GamePlay::setBeforeStepLeftHook(nullptr);
    if (!sheet.write(options.outFile)) {
        std::cerr << "hollowbright: --storyboard: cannot write " << options.outFile << "\n";
        return 1;
    }
    std::cout << "storyboard: " << sheet.cellCount() << " cells on " << options.outFile << "\n";
    return code;
}
