// Self-voicing through the host's own key events (SDL events handed to the window and the
// keymap, on SDL's dummy video driver), with a voice that records what it is asked to say: with
// it on, each new text is said speaker first, a choice with its options, a title card, a search
// and a timeline, the lock with its keys; with it off nothing is; V turns it over and the store
// keeps it.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/game_window.h"
#include "engine/render/label.h"
#include "engine/services/audio_player.h"
#include "engine/services/speech.h"
#include "game/base/SelfVoicing.h"
#include "game/state/AccessOptions.h"
#include "game/phone/Layer_EnterPassCode.h"
#include "host/desktop_input.h"
#include "host/window_shot.h"
#include "tests/game/story/pause_fixture.h"

namespace story_test {
namespace {

// What was said, one utterance a row: a replacing text starts a row, a following one joins it.
using Heard = std::vector<std::vector<std::string>>;

class RecordingVoice final : public engine::SpeechVoice {
  public:
    explicit RecordingVoice(Heard& heard) : heard_(heard) {}
    std::string name() const override { return "recording"; }
    void say(const std::string& text, const std::string& language,
             engine::SpeechTiming timing) override {
        EXPECT_EQ(language, "ja") << text;
        if (timing == engine::SpeechTiming::Replace || heard_.empty()) heard_.emplace_back();
        heard_.back().push_back(text);
    }
    void hush() override { heard_.push_back({"(hush)"}); }

  private:
    Heard& heard_;
};

// A voice that speaks into nothing until the test makes it lost, as a daemon's voice is when the
// daemon stops answering.
class LosableVoice final : public engine::SpeechVoice {
  public:
    explicit LosableVoice(const std::string& reason) : reason_(reason) {}
    std::string name() const override { return "losable"; }
    void say(const std::string&, const std::string&, engine::SpeechTiming) override {}
    void hush() override {}
    std::string lostReason() const override { return reason_; }

  private:
    const std::string& reason_;
};

struct FocusedField final : engine::TextInputSink {
    void insertText(const std::string&) override {}
    void keyPressed(engine::Key) override {}
};

class SelfVoicingTest : public PauseTest {
  protected:
    void SetUp() override {
        PauseTest::SetUp();
        engine::WindowOptions options;
        options.size = {750, 1334};
        ASSERT_TRUE(window_.open(options));
        engine::Speech::instance().useVoice(std::make_unique<RecordingVoice>(heard_));
        game().setUserName("ミナト");
    }
    void TearDown() override {
        engine::Speech::instance().shutdown();
        window_.close();
        PauseTest::TearDown();
    }

    void press(SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        dispatchWindowEvent(window_, e);
        harness().advanceFrames(2);
    }
    // What was said since the last call.
    Heard heard() { return std::exchange(heard_, {}); }
    bool storedOn() {
        return engine::PersistentStore::instance().getBool(access_options::kSelfVoicingKey, false);
    }
    std::string toast() {
        engine::Node* toast = harness().stage().runningScene()->findChild(kTagToast);
        if (toast == nullptr || toast->children().empty()) return {};
        return static_cast<engine::Label*>(toast->children().front())->text();
    }

    // A talk by the hero, a talk, a narration veil, a chat message and a choice, each read on
    // with space; what was said at each.
    std::vector<Heard> playTalkVeilChatAndChoice() {
        writeDataFile("line_message.csv",
                      "id,from,to,text,date,scene,clear\n11,2,1,ヒカルまたあした,10:00,1,\n");
        writeDataFile("line_user.csv", "id,avatar,name\n1,icon_hikaru,ヒカル\n2,icon_yuri,ゆり\n");
        writeScript("3", {{.action = 8, .text = "ヒカル、起きて", .name = "ヒカル"},
                          {.action = 8, .text = "おはよう", .name = "ゆり"},
                          {.action = 7, .text = "朝が来た"},
                          {.action = 2, .text = "line_11"},
                          {.action = 9,
                           .text = "どうする？",
                           .choiceOne = "行く",
                           .choiceTwo = "ヒカルと帰る",
                           .fileOne = "3A",
                           .fileTwo = "3B"}});
        std::vector<Heard> said;
        startStory("3", 1);
        advance(5);
        said.push_back(heard());
        for (int step = 2; step <= 5; ++step) {
            press(SDLK_SPACE);
            advance(5);
            said.push_back(heard());
        }
        return said;
    }

    // The lock between two talks: 5, 1, Backspace, then a wrong code, then the right one.
    std::vector<Heard> playTheLock() {
        writeScript("P", {{.action = 8, .condition = 1, .text = "一"},
                          {.action = 8, .condition = 6, .text = "二"},
                          {.action = 8, .condition = 1, .text = "三"}});
        std::vector<Heard> said;
        Layer_GamePlay* play = startStory("P", 1);
        advance(5);
        heard();
        press(SDLK_SPACE);
        advance(1.2);
        EXPECT_NE(childOfType<Layer_EnterPassCode>(play), nullptr);
        said.push_back(heard());
        for (SDL_Keycode code : {SDLK_5, SDLK_1, SDLK_BACKSPACE}) {
            press(code);
            said.push_back(heard());
        }
        for (SDL_Keycode code : {SDLK_9, SDLK_9, SDLK_9}) press(code);
        said.push_back(heard());
        advance(2);
        for (SDL_Keycode code : {SDLK_4, SDLK_7, SDLK_3, SDLK_6}) press(code);
        advance(5);
        EXPECT_EQ(childOfType<Layer_EnterPassCode>(play), nullptr) << "the right code opens it";
        said.push_back(heard());
        return said;
    }

    engine::GameWindow window_;
    Heard heard_;
};

TEST_F(SelfVoicingTest, WhenOnEachNewTextIsSaidSpeakerFirstAndAChoiceWithItsOptions) {
    press(SDLK_v);
    heard();
    const std::vector<Heard> expected = {
        {{"ミナト", "ミナト、起きて"}},  // the player's name, as the name plate and text show it
        {{"ゆり", "おはよう"}},
        {{"朝が来た"}},
        {{"ゆり", "ミナトまたあした"}},  // the chat message's sender, then the message
        {{"どうする？", "行く", "ミナトと帰る"}},
    };
    EXPECT_EQ(playTalkVeilChatAndChoice(), expected);
    // Up and Down say the option they highlight for Enter.
    press(SDLK_DOWN);
    EXPECT_EQ(heard(), (Heard{{"ミナトと帰る"}}));
    press(SDLK_UP);
    EXPECT_EQ(heard(), (Heard{{"行く"}}));
}

TEST_F(SelfVoicingTest, WhenOnTheTitleCardTheSearchAndTheTimelineAreSaid) {
    press(SDLK_v);
    heard();
    writeChapterTable("1,第一章,既読のつかない夜,no_such_picture\n");
    writeDataFile("twitter_data.csv",
                  "id,avatar,name,handle,text,day,image,comments,retweets,likes\n"
                  "1,,ゆり,yuri,ヒカルに会った,1日,,0,0,0\n"
                  "2,,ヒカル,hikaru,ただいま,1日,,0,0,0\n");
    writeScript("1", {{.action = 25, .text = "ヒカル 事件"},
                      {.action = 26, .text = "tuitter_1_2"}});
    startStory("1", 0);
    advance(1);
    EXPECT_EQ(heard(), (Heard{{"第一章", "既読のつかない夜"}}));
    press(SDLK_SPACE);
    advance(5);
    EXPECT_EQ(heard(), (Heard{{"ミナト 事件"}})) << "the query as the search page types it";
    press(SDLK_SPACE);
    advance(5);
    EXPECT_EQ(heard(), (Heard{{"ゆり", "ミナトに会った", "ミナト", "ただいま"}}))
        << "the posts from the top, each by its author";
}

TEST_F(SelfVoicingTest, WhenOnTheLockSaysItsTitleEachKeyAndItsAnswer) {
    press(SDLK_v);
    heard();
    const std::vector<Heard> expected = {
        {{"パスコードを入力"}},
        {{"5"}},
        {{"1"}},
        {{"削除"}},
        {{"9"}, {"9"}, {"9"}, {"Try Again"}},  // the fourth key completes 5999
        {{"4"}, {"7"}, {"3"}, {"6"}, {"二"}},  // then the step behind the lock
    };
    EXPECT_EQ(playTheLock(), expected);
}

TEST_F(SelfVoicingTest, WhenOffNothingIsSaid) {
    for (const Heard& said : playTalkVeilChatAndChoice()) EXPECT_EQ(said, Heard{});
    for (const Heard& said : playTheLock()) EXPECT_EQ(said, Heard{});
}

TEST_F(SelfVoicingTest, VTurnsItOverSaysSoAndTheStoreKeepsIt) {
    EXPECT_FALSE(storedOn()) << "off unless set";
    press(SDLK_v);
    EXPECT_TRUE(storedOn());
    EXPECT_EQ(heard(), (Heard{{"読み上げ オン"}}));
    EXPECT_EQ(toast(), "読み上げ オン");
    restartStore();
    EXPECT_TRUE(storedOn()) << "written at once";
    EXPECT_TRUE(self_voicing::isOn());

    press(SDLK_v, /*repeat=*/true);
    EXPECT_TRUE(storedOn()) << "a held key does nothing more";

    FocusedField field;
    harness().stage().setTextFocus(&field);
    press(SDLK_v);
    EXPECT_TRUE(storedOn()) << "V is the text field's while one is edited";
    EXPECT_EQ(heard(), Heard{});
    harness().stage().setTextFocus(nullptr);

    press(SDLK_v);
    EXPECT_FALSE(storedOn());
    EXPECT_EQ(heard(), (Heard{{"読み上げ オフ"}})) << "replacing what was being said";
    EXPECT_EQ(toast(), "読み上げ オフ");
    restartStore();
    EXPECT_FALSE(storedOn());
}

TEST_F(SelfVoicingTest, WithNothingToSpeakTheToastSaysSo) {
    engine::Speech::instance().useVoice(nullptr);  // no daemon, voice or sound device
    press(SDLK_v);
    EXPECT_TRUE(storedOn()) << "the setting is the player's all the same";
    EXPECT_EQ(toast(), "読み上げ オン（音声を出せません）");
    press(SDLK_v);
    EXPECT_EQ(toast(), "読み上げ オフ");
}

TEST_F(SelfVoicingTest, AVoiceLostWhileTheToastShowsAddsTheNoteToIt) {
    // No sound output, so no espeak-ng voice can take the lost one's place.
    engine::AudioPlayer::instance().start(engine::AudioBackendKind::Silent);
    std::string lost;
    engine::Speech::instance().useVoice(std::make_unique<LosableVoice>(lost));
    press(SDLK_v);
    EXPECT_EQ(toast(), "読み上げ オン");
    lost = "no answer within 1000 ms";
    harness().advanceFrames(30);
    EXPECT_EQ(toast(), "読み上げ オン（音声を出せません）") << "within half a second";
}

}  // namespace
}  // namespace story_test
