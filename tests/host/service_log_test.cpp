// What the player hears and feels in the demo pack, through the real program: each scenario runs
// headless on a store set up for it, and the lines its `log` step prints (the game's calls into
// the sound, device, host and ad services, on the virtual clock) are compared whole, from the
// moment the case is about. The record is the same on every run, and extra `log` steps only cut
// it into more pieces.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/persistent_store.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

const std::string kPack = HB_BUILD_DIR "/content/demo";

// The title's continue button (the start button of a fresh install stands at the same place),
// a tap on the story outside every button, and waits that let a screen change end.
constexpr const char* kContinueStory =
    "wait 6\n"
    "tap 565 400\n"
    "wait 1.2\n";

using StoreSetup = std::function<void(engine::PersistentStore&)>;

// A stored story at `scene`, showing `step`, that the title continues.
StoreSetup storyAt(const std::string& scene, int step, StoreSetup more = nullptr) {
    return [=](engine::PersistentStore& store) {
        store.setString("key_current_game_scene", scene);
        store.setInt("key_current_game_step_in_scene_" + scene, step);
        store.setBool("key_show_continue_game", true);
        store.setBool("first_run_controls_guide", true);  // not the first launch
        if (more) more(store);
    };
}

struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Plays `scenario` headless over the demo pack on a store that `setup` fills first.
ProgramRun play(const std::string& scenario, const StoreSetup& setup) {
    TempFolder work("hb-service-log");
    const std::string data = work.file("data");
    engine::PersistentStore& store = engine::PersistentStore::instance();
    store.openInFolder(data);
    if (setup) setup(store);
    store.close();
    work.write("play.txt", scenario);

    const std::string outFile = work.file("out"), errFile = work.file("err");
    const std::string scenarioFile = work.file("play.txt");
    std::vector<const char*> args = {HB_PROGRAM,    "--headless",         "--content",
                                     kPack.c_str(), "--data-dir",         data.c_str(),
                                     "--scenario",  scenarioFile.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    ProgramRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, const_cast<char* const*>(args.data()),
                    environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readAll(outFile);
    run.err = readAll(errFile);
    return run;
}

// The record's lines in the output, the pack's folder written "<pack>" so that the lines are
// the same wherever the build is; only those stamped at `from` seconds or later.
std::vector<std::string> loggedLines(const std::string& out, double from = 0) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("t=", 0) != 0) continue;
        if (std::strtod(line.c_str() + 2, nullptr) < from) continue;
        for (size_t at; (at = line.find(kPack)) != std::string::npos;)
            line.replace(at, kPack.size(), "<pack>");
        lines.push_back(line);
    }
    return lines;
}

struct Case {
    const char* name;
    StoreSetup store;
    std::string scenario;
    double from;  // the lines compared start at this time
    std::vector<std::string> lines;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"start-up to the title: the ads, the stored volumes, then the title music",
         nullptr,
         "wait 6\nlog\n",
         0,
         {
             "t=0.000 ad initialise",
             R"(t=0.000 ad cache "home")",
             R"(t=0.000 ad cache "interstitial_ad")",
             "t=0.000 ad listener set",
             R"(t=0.017 ad show "home")",
             "t=5.500 music volume=1",
             "t=5.500 effects volume=1",
             R"(t=5.500 music "bgm_maoudamashii_cyber34.mp3" loop volume=1)",
         }},
        // The prologue's step 3 is read on to the chat notification of step 4.
        {"the chat banner vibrates with vibration on, its effect at the stored SE volume",
         storyAt("0", 3,
                 [](engine::PersistentStore& s) {
                     s.setInt("key_vibrate_state", 1);
                     s.setFloat("key_sound_se_volume", 0.8f);
                 }),
         std::string(kContinueStory) + "tap 375 1000\nwait 0.2\ntap 375 1000\nwait 3\nlog\n",
         5.5,
         {
             "t=5.500 music volume=1",
             "t=5.500 effects volume=0.8",
             R"(t=5.500 music "bgm_maoudamashii_cyber34.mp3" loop volume=1)",
             R"(t=6.533 music "bgm_mystery.mp3" loop volume=1)",
             R"(t=7.533 effect "se_phone_vibe.mp3" volume=0.8)",
             "t=7.533 vibrate seconds=0.5",
         }},
        {"the chat banner does not vibrate with vibration off",
         storyAt("0", 3, [](engine::PersistentStore& s) { s.setInt("key_vibrate_state", 0); }),
         std::string(kContinueStory) + "tap 375 1000\nwait 0.2\ntap 375 1000\nwait 3\nlog\n",
         6,
         {
             R"(t=6.533 music "bgm_mystery.mp3" loop volume=1)",
             R"(t=7.533 effect "se_phone_vibe.mp3" volume=1)",
         }},
        // Chapter 1's step 5 shown, then the chat: it opens, a message arrives from Yuri, and
        // the player's own reply is sent with its sound; the chapter's music goes on unbroken.
        {"a chat conversation: only the player's own message is sent with a sound",
         storyAt("1", 5),
         std::string(kContinueStory) + "tap 375 1000\nwait 8\nlog\n",
         6.5,
         {
             R"(t=6.533 music "bgm_daily.mp3" loop volume=1)",
             R"(t=6.533 effect "cursor1__1_.mp3" volume=1)",
             R"(t=13.067 effect "send_message.mp3" volume=1)",
         }},
        // Chapter 1's step 3 names the term 後夜祭.
        {"a new dictionary term is unlocked with its sound",
         storyAt("1", 2),
         std::string(kContinueStory) + "tap 375 1000\nwait 0.3\ntap 375 1000\nwait 3.5\nlog\n",
         6.5,
         {
             R"(t=6.533 music "bgm_daily.mp3" loop volume=1)",
             R"(t=7.600 effect "cursor1__1_.mp3" volume=1)",
         }},
        {"a term unlocked before plays no sound",
         storyAt("1", 2,
                 [](engine::PersistentStore& s) {
                     s.setString("key_saved_list_dictionary", "後夜祭_");
                     s.setInt("key_number_dictionary_activated", 1);
                 }),
         std::string(kContinueStory) + "tap 375 1000\nwait 0.3\ntap 375 1000\nwait 3.5\nlog\n",
         6.5,
         {
             R"(t=6.533 music "bgm_daily.mp3" loop volume=1)",
         }},
        // The pause menu's 設定 over chapter 1: the menu music, the BGM and SE gauges dragged,
        // the terms of use, and back to the story's own music at the new volume.
        {"the settings over the story: menu music, volumes, a link, the story's music again",
         storyAt("1", 2),
         std::string(kContinueStory) + "tap 375 1000\nwait 0.3\n"
                                       "tap 375 446\nwait 1\n"           // the pause button
                                       "tap 375 603\nwait 1.5\n"         // 設定
                                       "drag 582 1040 430 1040 0.3\n"    // the BGM gauge's pointer
                                       "drag 582 949 500 949 0.3\n"      // the SE gauge's pointer
                                       "tap 255 241\nwait 0.2\n"         // 利用規約
                                       "tap 115 1228\nwait 1.5\nlog\n",  // back
         7,
         {
             R"(t=8.633 music "bgm_maoudamashii_cyber34.mp3" loop volume=1)",
             "t=10.467 music volume=0.49",
             "t=10.800 effects volume=0.73",
             R"(t=10.833 link "file://<pack>/data/terms_of_use.html")",
             R"(t=11.567 music "bgm_daily.mp3" loop volume=0.49)",
         }},
        // Chapter 2B's last step, its end screen, and on to chapter 3 (本編を進める): the
        // interstitial pauses the sound while it shows, and closing it resumes it and caches the
        // next one; the chapter's title card is then passed to its first step.
        {"an interstitial before chapter 3 pauses the sound until it closes",
         storyAt("2B", 2),
         std::string(kContinueStory) + "tap 375 1000\nwait 0.3\ntap 375 1000\nwait 2\n"
                                       "tap 375 667\nwait 2\n"
                                       "ad close\nwait 1.5\n"
                                       "tap 375 1000\nwait 1\nlog\n",
         7,
         {
             "t=7.600 music stop",
             "t=7.600 music stop",
             R"(t=8.100 music "end_story.mp3" loop volume=1)",
             "t=10.133 music stop",
             R"(t=10.133 ad available "interstitial_ad" yes)",
             "t=10.133 music pause",
             "t=10.133 effects pause",
             R"(t=10.133 ad show "interstitial_ad")",
             "t=10.133 music stop",
             "t=11.650 music resume",
             "t=11.650 effects resume",
             R"(t=11.650 ad cache "interstitial_ad")",
             R"(t=13.183 music "bgm_mystery.mp3" loop volume=1)",
             R"(t=13.183 effect "se_door.mp3" volume=1)",
         }},
    };
    return all;
}

TEST(ServiceLog, ScenarioRunsOverTheDemoPackLogWhatThePlayerHearsAndFeels) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = play(c.scenario, c.store);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(loggedLines(run.out, c.from), c.lines) << run.out;
    }
}

// Every line once, in order, however many `log` steps cut the record; and the same bytes twice.
TEST(ServiceLog, TheRecordIsTheSameOnEveryRunAndEachLogPrintsOnlyWhatIsNew) {
    const Case& settings = *std::find_if(cases().begin(), cases().end(), [](const Case& c) {
        return std::string(c.name).rfind("the settings over the story", 0) == 0;
    });
    const ProgramRun first = play(settings.scenario, settings.store);
    const ProgramRun second = play(settings.scenario, settings.store);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);

    std::string cut;
    std::istringstream in(settings.scenario);
    for (std::string line; std::getline(in, line);) cut += line + "\nlog\n";
    const ProgramRun pieces = play(cut, settings.store);
    ASSERT_EQ(pieces.exitCode, 0) << pieces.err;
    EXPECT_EQ(loggedLines(pieces.out), loggedLines(first.out));
    EXPECT_FALSE(loggedLines(first.out).empty());
}

}  // namespace
