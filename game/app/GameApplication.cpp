// GameApplication: launch, background and foreground, shutdown.
#include "game/app/GameApplication.h"

#include <stdlib.h>

#include "engine/core/stage.h"
#include "engine/render/glyphs_ahead.h"
#include "engine/resources/resource_files.h"
#include "engine/services/audio_player.h"
#include "engine/services/audio_resource_paths.h"
#include "engine/services/speech.h"
#include "engine/widgets/window_message_box.h"
#include "game/app/GameScene.h"
#include "game/base/SoundController.h"
#include "game/screens/Layer_ControlsGuide.h"
#include "game/screens/Layer_Top.h"
#include "game/state/FirstRun.h"
#include "game/storydata/PackSettings.h"
#include "game/platform/AdClient.h"

namespace {
// The pack's font files, every text of the game is drawn in one of them.
constexpr const char* kPackFonts[] = {"fonts/NotoSerifJP-Light.otf", "fonts/NotoSerifJP-Black.otf",
                                      "fonts/fakeappW3.ttc", "fonts/fakeappW6.ttc"};
}  // namespace

// Ties the engine's process-wide services to the application's lifetime. Launch configures the
// stage, resource lookup and ads, then runs the root scene; the background and foreground calls
// mirror each other on the frame loop and audio. The destructor acts on shared instances, not on
// members, so a replaced application has to be destroyed before its successor launches.
GameApplication::~GameApplication() {
    engine::AudioPlayer::instance().shutdown();
    engine::Speech::instance().shutdown();
    SoundController::getInstance().reset();
}

bool GameApplication::launchFinished(const LaunchSettings& settings) {
    engine::Stage& stage = engine::Stage::instance();
    stage.setFrameInterval(kFrameInterval);
    stage.setDesignResolution({kDesignWidth, kDesignHeight});

    setenv("JSC_useJIT", "false", 0);  // an existing value is kept

    engine::ResourceFiles& files = engine::ResourceFiles::instance();
    if (!settings.contentRoot.empty()) files.setRoot(settings.contentRoot);
    files.setSearchPaths({"res", "fonts", "data", "sounds"});
    files.setRenames({});
    applyPackFileNames(readPackSettings());
    engine::resolveAudioThroughResourceFiles();
    // Message boxes are drawn in the window in the game's fonts, which show Japanese in any
    // locale.
    engine::WindowMessageBox::install({kMessageBoxTitleFont, kMessageBoxFont});

    AdClient& ads = AdClient::current();
    ads.initialise();
    ads.cache(AdClient::kBannerAd);
    ads.cache(AdClient::kInterstitialAd);

    stage.runScene(GameScene::createScene());
    // A font file's first use opens its face, a few milliseconds each: done in the time the
    // first frames leave over, so no screen's first frame waits for it.
    for (const char* font : kPackFonts) engine::openFontAhead(font);
    // The title's texts (and the controls guide's on the first launch) next, from idle work too:
    // their words may come from the pack's files.
    stage.idleWork().add([] {
        Layer_Top::prepareTextsAhead();
        if (!first_run::controlsGuideShown()) Layer_ControlsGuide::prepareTextsAhead();
        return false;
    });
    return true;
}

void GameApplication::enteredBackground() {
    engine::Stage::instance().stopLoop();
    engine::AudioPlayer& audio = engine::AudioPlayer::instance();
    audio.pauseMusic();
    audio.pauseAllEffects();
    // Nothing is read aloud to a game the player has put away.
    engine::Speech::instance().hush();
}

// Music and effects continue from their pause, but speech hushed by enteredBackground is not
// started again.
void GameApplication::returnedToForeground() {
    engine::Stage::instance().startLoop();
    engine::AudioPlayer& audio = engine::AudioPlayer::instance();
    audio.resumeMusic();
    audio.resumeAllEffects();
}
