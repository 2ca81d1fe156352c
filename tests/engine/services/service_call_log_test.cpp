// The service call record: what the audio player and the device write into it, stamped with the
// clock's time, taken once, and nothing at all while it is off.
#include "engine/services/service_call_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/services/audio_player.h"
#include "engine/services/device.h"
#include "tests/support/temp_folder.h"

using engine::AudioBackendKind;
using engine::AudioPlayer;
using engine::Device;
using engine::ServiceCallLog;

namespace {

// Drives a silent audio player and a headless device, then compares the lines the call log makes
// of what they did. The log is one instance shared by the whole process: SetUp starts it on the
// fixture's clock once the player and device are ready, and TearDown stops it. lines() takes the
// unread calls as it formats them, so each check sees just what happened since the one before. The
// virtual clock moves only when a test advances it, which makes the time stamps exact.
class ServiceCallLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tests play "bgm.mp3" and "tap.mp3" though only .wav files exist here, and still
        // expect no "not played" line.
        sounds.write("bgm.wav", "RIFF");  // the silent backend takes any readable file
        sounds.write("tap.wav", "RIFF");
        audio.setPathResolver([this](const std::string& name) -> std::optional<std::string> {
            std::error_code ec;
            // The error_code overload reports a failed lookup as false and does not throw, so the
            // name then counts as not found.
            if (std::filesystem::is_regular_file(sounds.file(name), ec)) return sounds.file(name);
            return std::nullopt;
        });
        audio.start(AudioBackendKind::Silent);
        device.setHeadless(true);
        // Started last, so that nothing done while setting up shows in a test's lines.
        log().start(clock);
    }
    // Runs before the members are destroyed, so the shared log is stopped while the clock it was
    // given still exists.
    void TearDown() override { log().stop(); }

    static ServiceCallLog& log() { return ServiceCallLog::instance(); }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const engine::ServiceCall& call : log().takeUnread())
            out.push_back(ServiceCallLog::lineOf(call));
        return out;
    }

    TempFolder sounds;
    AudioPlayer audio;
    Device device;
    engine::VirtualClock clock{60};
};

TEST_F(ServiceCallLogTest, EachCallIsOneLineWithItsArguments) {
    struct Case {
        const char* what;
        std::function<void(AudioPlayer&, Device&)> call;
        std::string line;
    };
    // Effect parameters appear only when they differ from the defaults: the plain effect shows
    // neither pitch, pan nor gain. The message box call takes its text first, but the line puts
    // the title first. Quotes, line feeds and control bytes are escaped, so one call stays on one
    // line.
    const std::vector<Case> cases = {
        {"looping music at the music volume",
         [](AudioPlayer& a, Device&) { a.playMusic("bgm.mp3"); },
         R"(t=0.000 music "bgm.mp3" loop volume=1)"},
        {"music played once", [](AudioPlayer& a, Device&) { a.playMusic("bgm.mp3", false); },
         R"(t=0.000 music "bgm.mp3" once volume=1)"},
        {"music pause", [](AudioPlayer& a, Device&) { a.pauseMusic(); }, "t=0.000 music pause"},
        {"music resume", [](AudioPlayer& a, Device&) { a.resumeMusic(); }, "t=0.000 music resume"},
        {"music stop", [](AudioPlayer& a, Device&) { a.stopMusic(); }, "t=0.000 music stop"},
        {"a music volume, as clamped", [](AudioPlayer& a, Device&) { a.setMusicVolume(1.5f); },
         "t=0.000 music volume=1"},
        {"a plain effect", [](AudioPlayer& a, Device&) { a.playEffect("tap.mp3"); },
         R"(t=0.000 effect "tap.mp3" volume=1)"},
        {"an effect with parameters of its own",
         [](AudioPlayer& a, Device&) { a.playEffect("tap.mp3", true, 1.5f, -1.0f, 0.25f); },
         R"(t=0.000 effect "tap.mp3" loop pitch=1.5 pan=-1 gain=0.25 volume=1)"},
        {"effects pause", [](AudioPlayer& a, Device&) { a.pauseAllEffects(); },
         "t=0.000 effects pause"},
        {"effects resume", [](AudioPlayer& a, Device&) { a.resumeAllEffects(); },
         "t=0.000 effects resume"},
        {"effects stop", [](AudioPlayer& a, Device&) { a.stopAllEffects(); },
         "t=0.000 effects stop"},
        {"one effect stopped", [](AudioPlayer& a, Device&) { a.stopEffect(7); },
         "t=0.000 effect stop id=7"},
        {"an effect preloaded", [](AudioPlayer& a, Device&) { a.preloadEffect("tap.mp3"); },
         R"(t=0.000 effect preload "tap.mp3")"},
        {"an effect unloaded", [](AudioPlayer& a, Device&) { a.unloadEffect("tap.mp3"); },
         R"(t=0.000 effect unload "tap.mp3")"},
        {"a vibration", [](AudioPlayer&, Device& d) { d.vibrate(0.5); },
         "t=0.000 vibrate seconds=0.5"},
        {"a link", [](AudioPlayer&, Device& d) { d.openUrl("https://example.com/a?b=1"); },
         R"(t=0.000 link "https://example.com/a?b=1")"},
        {"a link that is refused", [](AudioPlayer&, Device& d) { d.openUrl("javascript:x"); },
         R"(t=0.000 link "javascript:x" refused)"},
        {"a message box, its texts escaped",
         [](AudioPlayer&, Device& d) { d.showMessageBox("a \"b\"\n\x1b[2J", "題"); },
         R"(t=0.000 message box "題" "a \"b\"\n\x1B[2J")"},
    };
    for (const Case& c : cases) {
        c.call(audio, device);
        // Comparing the whole list also catches a surplus line, such as a "not played" after a
        // sound. The cases share one player, so a volume set by one holds for those after it; the
        // clamped 1 leaves later lines unchanged.
        EXPECT_EQ(lines(), std::vector<std::string>{c.line}) << c.what;
    }
}

TEST_F(ServiceCallLogTest, EffectsShowTheEffectsVolumeAndMusicTheMusicVolume) {
    audio.setEffectsVolume(0.8f);
    // 0.125 is exact in binary, so this is a true tie: rounding half to even would print 0.12.
    audio.setMusicVolume(0.125f);  // two decimals, the half rounded up
    audio.playEffect("tap.mp3");
    audio.playMusic("bgm.mp3");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "t=0.000 effects volume=0.8",
                           "t=0.000 music volume=0.13",
                           R"(t=0.000 effect "tap.mp3" volume=0.8)",
                           R"(t=0.000 music "bgm.mp3" loop volume=0.13)",
                       }));
}

TEST_F(ServiceCallLogTest, CallsAreStampedWithTheClockAndTakenOnce) {
    audio.playEffect("tap.mp3");
    // At 60 frames a second, 37 frames are 37/60 s, printed with three decimals as 0.617.
    clock.advanceFrames(37);  // 0.6166... s
    device.vibrate(0.4);
    EXPECT_EQ(lines(), (std::vector<std::string>{R"(t=0.000 effect "tap.mp3" volume=1)",
                                                 "t=0.617 vibrate seconds=0.4"}));
    EXPECT_TRUE(lines().empty());  // taken already
    // 216,000 frames are 3600 s on top of the 37 already passed, hence 3600.617.
    clock.advanceFrames(60 * 3600);
    audio.stopMusic();
    EXPECT_EQ(lines(), std::vector<std::string>{"t=3600.617 music stop"});
}

TEST_F(ServiceCallLogTest, ASoundThatCannotPlayIsNamedAfterItsCall) {
    // The call is recorded even though it fails, and the reason follows as a line of its own.
    audio.playEffect("missing.mp3");
    EXPECT_EQ(lines(),
              (std::vector<std::string>{R"(t=0.000 effect "missing.mp3" volume=1)",
                                        R"(t=0.000 not played "missing.mp3": no such file)"}));
}

TEST_F(ServiceCallLogTest, NothingIsRecordedWhileOffAndAStartForgetsTheOld) {
    audio.playEffect("tap.mp3");
    log().stop();
    EXPECT_FALSE(log().isOn());
    audio.playEffect("tap.mp3");
    device.vibrate(1);
    // Covers two things: the effect played while off was not recorded, and the one left unread
    // before stop() is not handed out either.
    EXPECT_TRUE(log().takeUnread().empty());

    log().start(clock);
    device.vibrate(1);
    // Starting a log that is already on clears it too, so the vibration before it is gone.
    log().start(clock);
    EXPECT_TRUE(lines().empty());
}

}  // namespace
