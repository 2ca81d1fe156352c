// The application frame: the app-name table, launch (settings, view reuse, environment, search
// paths, ads), the root scene with the phone frame laid out from the pictures' sizes, the
// process-wide owner replacing the application (audio shut down, music forgotten), background
// and foreground (what is read aloud stops), and the desktop host's start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/stage.h"
#include "engine/harness/harness.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/resource_files.h"
#include "engine/services/audio_player.h"
#include "engine/services/device.h"
#include "engine/services/persistent_store.h"
#include "engine/services/speech.h"
#include "game/phone/AppNames.h"
#include "game/app/ApplicationOwner.h"
#include "game/app/BackgroundLayer.h"
#include "game/app/DesktopLaunch.h"
#include "game/app/NativeEntry.h"
#include "game/app/SaveNotice.h"
#include "game/base/SoundController.h"
#include "game/platform/NullAdClient.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kContentRoot = std::string(HB_TEST_FIXTURES) + "/game";

TEST(AppNamesTest, FifteenNamesInLauncherOrder) {
    const std::vector<std::string> expected = {
        "Tuitter", "Instoglam", "RINE",      "カレンダー", "写真",  "UTube", "メッセンジ", "マップ",
        "カメラ",  "ツメツメ",  "Spotfight", "Google検索", "Music", "メモ",  "Novel"};
    ASSERT_EQ(APP_NAMES.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(APP_NAMES[i], expected[i]) << i;
    EXPECT_EQ(std::strlen(APP_NAMES[6]), 15u);  // five kana of three bytes, not a longer word
}

// Counts the times it was silenced.
class HushCountingVoice final : public engine::SpeechVoice {
  public:
    explicit HushCountingVoice(int& hushes) : hushes_(hushes) {}
    std::string name() const override { return "hush counter"; }
    void say(const std::string&, const std::string&, engine::SpeechTiming) override {}
    void hush() override { ++hushes_; }

  private:
    int& hushes_;
};

class AppTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.empty()) << "no temporary folder";
        ASSERT_TRUE(engine::PersistentStore::instance().open((dir_ / "store.sqlite3").string()));
        sound_ = (dir_ / "sound.ogg").string();
        std::ofstream(sound_) << "x";
        unsetenv("JSC_useJIT");
        auto ads = std::make_unique<NullAdClient>();
        ads_ = ads.get();
        AdClient::install(std::move(ads));
        engine::FrameCache::instance().clear();
        engine::HarnessOptions options;
        options.viewPixels = {1080, 1920};  // the host's view, made before launch
        harness_ = std::make_unique<engine::Harness>(options);
    }
    void TearDown() override {
        installApplication(nullptr);
        harness_.reset();
        AdClient::install(nullptr);
        engine::FrameCache::instance().clear();
        engine::PersistentStore::instance().close();
    }

    // The entry point, then launch over the fixture content.
    void startAndLaunch() {
        engine::Device::instance().clearRecord();
        startModule();
        ASSERT_NE(currentApplication(), nullptr);
        EXPECT_TRUE(currentApplication()->launchFinished({kContentRoot}));
    }
    // Every sound name plays the one dummy file (silent backend).
    void startSilentAudio() {
        audio().start(engine::AudioBackendKind::Silent);
        audio().setPathResolver([this](const std::string&) { return sound_; });
        audio().clearRecord();
    }
    static engine::AudioPlayer& audio() { return engine::AudioPlayer::instance(); }
    static engine::Stage& stage() { return engine::Stage::instance(); }
    BackgroundLayer* background() {
        engine::Node* scene = stage().runningScene();
        if (scene == nullptr || scene->children().empty()) return nullptr;
        return dynamic_cast<BackgroundLayer*>(scene->children().front());
    }

    engine::Harness& harness() { return *harness_; }
    NullAdClient* ads_ = nullptr;

  private:
    TempFolder temp_{"hb_app"};
    const std::filesystem::path dir_ = temp_.dir();
    std::string sound_;
    std::unique_ptr<engine::Harness> harness_;
};

TEST_F(AppTest, LaunchSetsTheViewUpAndRunsTheRootScene) {
    startAndLaunch();
    EXPECT_EQ(stage().viewSize(), engine::Size(1080, 1920));  // the existing view is kept
    EXPECT_EQ(stage().designSize(), engine::Size(750, 1334));
    EXPECT_EQ(stage().visibleRect(), engine::Rect(0, 0, 750, 1334));
    EXPECT_DOUBLE_EQ(stage().frameInterval(), 1.0 / 60);
    EXPECT_EQ(engine::ResourceFiles::instance().root(), kContentRoot);
    EXPECT_EQ(engine::ResourceFiles::instance().searchPaths(),
              (std::vector<std::string>{"res", "fonts", "data", "sounds"}));
    const auto& log = engine::Device::instance().record().logLines;
    ASSERT_EQ(log.size(), 1u);  // the one start-up line
    EXPECT_EQ(log[0].tag, "main");
    ASSERT_NE(getenv("JSC_useJIT"), nullptr);
    EXPECT_STREQ(getenv("JSC_useJIT"), "false");

    using Call = NullAdClient::Call;
    EXPECT_EQ(ads_->calls(), (std::vector<Call>{{"initialise", ""},
                                                {"cache", "home"},
                                                {"cache", "interstitial_ad"},
                                                {"setListener", ""}}));
    ASSERT_NE(background(), nullptr);
    EXPECT_EQ(ads_->listener(), background());
    EXPECT_EQ(background()->zOrder(), 0);
    // after the phone frame, the caution screen is the first screen, at z-order 2; the save
    // notice stays above every screen
    const auto& children = stage().runningScene()->children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1]->typeName(), "Layer_Caution");
    EXPECT_EQ(children[1]->zOrder(), 2);
    EXPECT_EQ(children[2]->typeName(), "SaveNotice");
    EXPECT_EQ(children[2]->zOrder(), SaveNotice::kZOrder);
}

TEST_F(AppTest, LaunchKeepsAJitSettingTheEnvironmentHas) {
    setenv("JSC_useJIT", "true", 1);
    startAndLaunch();
    EXPECT_STREQ(getenv("JSC_useJIT"), "true");
}

TEST_F(AppTest, ThePhoneFrameSurroundsTheScreenBackground) {
    startAndLaunch();
    struct Piece {
        const char* frame;
        int z;
        const char* where;  // position and size as the tree dump writes them
    };
    // bg_common 690 x 1226 centred at (375, 667); top and bottom 750 x 54, left and right 30 x 1226
    const Piece pieces[] = {
        {"bg_common.png", 1, "pos=(375,667) size=(690,1226)"},
        {"img_iphonexframe_top.png", 0, "pos=(375,1307) size=(750,54)"},
        {"img_iphonexframe_bottom.png", 0, "pos=(375,27) size=(750,54)"},
        {"img_iphonexframe_left.png", 0, "pos=(15,667) size=(30,1226)"},
        {"img_iphonexframe_right.png", 0, "pos=(735,667) size=(30,1226)"},
    };
    const std::string dump = harness().dumpTree();
    EXPECT_NE(dump.find("BackgroundLayer tag=-1 z=0"), std::string::npos) << dump;
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.frame);
        const std::string line = "Sprite tag=-1 z=" + std::to_string(p.z) + " " + p.where +
                                 " visible=1 opacity=255 \"" + p.frame + "\"";
        EXPECT_NE(dump.find(line), std::string::npos) << dump;
    }
    // the common sheets stay loaded for every screen
    EXPECT_TRUE(engine::FrameCache::instance().isSheetLoaded("novel_common_0001.plist"));
    EXPECT_TRUE(engine::FrameCache::instance().isSheetLoaded("novel_common_0002.plist"));
}

TEST_F(AppTest, ASecondEntryReplacesTheApplicationAndItsSound) {
    startAndLaunch();
    GameApplication* first = currentApplication();
    startSilentAudio();
    SoundController::getInstance().playMainSound();
    ASSERT_EQ(audio().record().musicStarts, 1);

    startModule();  // the host activity started again in the same process
    EXPECT_NE(currentApplication(), first);
    EXPECT_FALSE(audio().isStarted());  // the old application shut the audio player down
    EXPECT_EQ(SoundController::getInstance().currentBGMFile(), "");

    currentApplication()->launchFinished({kContentRoot});
    startSilentAudio();
    SoundController::getInstance().playMainSound();  // the title music starts again
    EXPECT_EQ(audio().record().musicStarts, 1);
    EXPECT_EQ(audio().record().musicName, "bgm_maoudamashii_cyber34.mp3");
}

TEST_F(AppTest, BackgroundPausesTheLoopAndSoundAndForegroundResumesThem) {
    startAndLaunch();
    startSilentAudio();
    SoundController::getInstance().playBGM("bgm_story.mp3");
    audio().playEffect("rain.mp3", true);
    int hushes = 0;
    engine::Speech::instance().useVoice(std::make_unique<HushCountingVoice>(hushes));
    harness().advanceFrames(10);

    currentApplication()->enteredBackground();
    EXPECT_EQ(hushes, 1) << "what was read aloud goes on in the background";
    engine::Speech::instance().useVoice(nullptr);
    EXPECT_FALSE(stage().isLoopRunning());
    EXPECT_TRUE(audio().record().musicPaused);
    EXPECT_TRUE(audio().record().effectsPaused);
    const double stageTime = stage().now();
    const uint64_t frames = stage().frameCount();
    harness().advanceFrames(120);
    EXPECT_EQ(stage().frameCount(), frames);
    EXPECT_DOUBLE_EQ(stage().now(), stageTime);

    currentApplication()->returnedToForeground();
    EXPECT_TRUE(stage().isLoopRunning());
    EXPECT_FALSE(audio().record().musicPaused);
    EXPECT_FALSE(audio().record().effectsPaused);
    EXPECT_EQ(audio().record().musicName, "bgm_story.mp3");  // the same music, not restarted
    EXPECT_EQ(audio().record().musicStarts, 1);
    EXPECT_EQ(audio().record().effects.size(), 1u);
    harness().advanceFrames(1);
    EXPECT_EQ(stage().frameCount(), frames + 1);
}

TEST_F(AppTest, TheDesktopStartRunsTheRootSceneOnce) {
    engine::Node* scene = startDesktopGame(kContentRoot);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene, stage().runningScene());
    ASSERT_NE(background(), nullptr);
    const size_t pieces = background()->children().size();
    EXPECT_EQ(pieces, 7u);  // hidden picture and cover, background, four frame pieces

    harness().runScene(scene);  // the host runs what it was given: nothing changes
    EXPECT_EQ(stage().runningScene(), scene);
    EXPECT_EQ(background()->children().size(), pieces);
}

TEST_F(AppTest, TheBackgroundLayerStopsListeningWhenItGoes) {
    startAndLaunch();
    ASSERT_NE(ads_->listener(), nullptr);
    stage().runScene(nullptr);
    harness().advanceFrames(1);
    EXPECT_EQ(ads_->listener(), nullptr);
}

}  // namespace
