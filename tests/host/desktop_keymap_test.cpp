// The desktop keymap through the host's own event path (SDL events handed to the window and the
// keymap) on a real window of SDL's dummy video driver: each key does what the on-screen button
// it stands for does, and is refused exactly where that button could not be tapped.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/game_window.h"
#include "game/app/DesktopKeys.h"
#include "game/gameplay/Layer_Log.h"
#include "game/phone/Layer_EnterPassCode.h"
#include "game/screens/Layer_Setting.h"
#include "host/desktop_input.h"
#include "tests/game/story/pause_fixture.h"

namespace story_test {
namespace {

// One input of the table: its name and the SDL event(s) the host receives for it.
struct Input {
    const char* name;
    std::function<void(engine::GameWindow&)> send;
};

SDL_Event keyEvent(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return e;
}

Input key(const char* name, SDL_Keycode code) {
    return {name, [code](engine::GameWindow& w) { dispatchWindowEvent(w, keyEvent(code)); }};
}

Input rightClick() {
    return {"right click", [](engine::GameWindow& w) {
                SDL_Event down{};
                down.type = SDL_MOUSEBUTTONDOWN;
                down.button.button = SDL_BUTTON_RIGHT;
                down.button.x = 375;
                down.button.y = 300;
                dispatchWindowEvent(w, down);
                SDL_Event up = down;
                up.type = SDL_MOUSEBUTTONUP;
                dispatchWindowEvent(w, up);
            }};
}

Input wheel(const char* name, float notches) {
    return {name, [notches](engine::GameWindow& w) {
                SDL_Event e{};
                e.type = SDL_MOUSEWHEEL;
                e.wheel.y = notches > 0 ? 1 : -1;
                e.wheel.preciseY = notches;
                e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                dispatchWindowEvent(w, e);
            }};
}

class Keymap : public PauseTest {
  protected:
    void SetUp() override {
        PauseTest::SetUp();
        engine::WindowOptions options;
        options.size = {750, 1334};
        ASSERT_TRUE(window_.open(options));
        installWheelCommands();
    }
    void TearDown() override {
        desktop_keys::showStoryChrome();
        engine::Stage::instance().setUnusedWheelListener(nullptr);
        window_.close();
        PauseTest::TearDown();
    }

    // Sends the input and lets two frames run (the queued tap is taken in the first).
    void press(const Input& input) {
        input.send(window_);
        harness().advanceFrames(2);
    }
    // Lets a new step's text finish appearing.
    void letTextAppear() { advance(5); }

    Layer_GamePlay* startTalk(int steps) {
        std::vector<Row> rows;
        for (int i = 1; i <= steps; ++i) rows.push_back({.action = 8, .text = "台詞" + std::to_string(i)});
        writeScript("3", rows);
        Layer_GamePlay* play = startStory("3", 1);
        letTextAppear();
        return play;
    }

    Layer_EnterPassCode* lockOf(Layer_GamePlay* play) { return childOfType<Layer_EnterPassCode>(play); }

    engine::GameWindow window_;
};

const Input kSpace = key("space", SDLK_SPACE);
const Input kEnter = key("Enter", SDLK_RETURN);
const Input kEscape = key("Esc", SDLK_ESCAPE);
const Input kPageUp = key("PageUp", SDLK_PAGEUP);
const Input kPageDown = key("PageDown", SDLK_PAGEDOWN);
const Input kBackspace = key("Backspace", SDLK_BACKSPACE);
const Input kUp = key("Up", SDLK_UP);
const Input kDown = key("Down", SDLK_DOWN);
const Input kOne = key("1", SDLK_1);
const Input kTwo = key("2", SDLK_2);
const Input kFive = key("5", SDLK_5);
const Input kHide = key("H", SDLK_h);
const Input kWheelUp = wheel("wheel up", 1);
const Input kWheelDown = wheel("wheel down", -1);

TEST_F(Keymap, OnTheStoryEachReadingKeyTakesOneStepAndTheOthersNone) {
    Layer_GamePlay* play = startTalk(8);
    int step = 1;
    for (const Input& input : {kSpace, kEnter, kPageDown, kWheelDown}) {
        SCOPED_TRACE(input.name);
        press(input);
        EXPECT_EQ(storedStep(), ++step);
        letTextAppear();
    }
    // Keys whose buttons are not on the story (the keypad, the choices, the delete link) leave
    // the step where it is.
    for (const Input& input : {kBackspace, kUp, kDown, kOne, kTwo, kFive}) {
        SCOPED_TRACE(input.name);
        press(input);
        EXPECT_EQ(storedStep(), step);
        EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
    }
}

TEST_F(Keymap, EscapeAndTheRightButtonOpenThePauseMenuWhereNothingElseReachesTheStory) {
    Layer_GamePlay* play = startTalk(3);
    for (const Input& opener : {kEscape, rightClick()}) {
        SCOPED_TRACE(opener.name);
        press(opener);
        advance(1.0);
        Layer_PauseGame* menu = childOfType<Layer_PauseGame>(play);
        ASSERT_NE(menu, nullptr);
        // Over the menu every reading key, the log and H are swallowed like a finger's tap.
        for (const Input& input : {kSpace, kEnter, kPageDown, kWheelDown, kPageUp, kWheelUp,
                                   kOne, kHide}) {
            SCOPED_TRACE(input.name);
            press(input);
            EXPECT_EQ(storedStep(), 1);
            EXPECT_EQ(childOfType<Layer_PauseGame>(play), menu);
            EXPECT_FALSE(desktop_keys::isStoryChromeHidden());
        }
        press(kEscape);  // its close button
        advance(1.0);
        EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
        EXPECT_EQ(storedStep(), 1);
    }
}

TEST_F(Keymap, PageUpAndTheWheelOpenTheBacklogAndEscapeClosesItAndTheSettings) {
    Layer_GamePlay* play = startTalk(3);
    press(kSpace);
    letTextAppear();
    for (const Input& opener : {kPageUp, kWheelUp}) {
        SCOPED_TRACE(opener.name);
        press(opener);
        advance(1.0);
        ASSERT_NE(childOfType<Layer_Log>(play), nullptr);
        press(kEscape);
        advance(1.0);
        EXPECT_EQ(childOfType<Layer_Log>(play), nullptr);
        EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr) << "one Esc, one screen";
        EXPECT_EQ(storedStep(), 2);
    }

    Layer_PauseGame* menu = openPauseMenu(play);
    ASSERT_NE(menu, nullptr);
    tapNode(menu->settingButton());
    advance(1.0);
    ASSERT_NE(childOfType<Layer_Setting>(play), nullptr);
    press(kEscape);  // its back button
    advance(1.5);
    EXPECT_EQ(childOfType<Layer_Setting>(play), nullptr);
    EXPECT_EQ(storedStep(), 2);
}

TEST_F(Keymap, OnTheQuitConfirmationEscapeIsNoAndEnterIsYes) {
    Layer_GamePlay* play = startTalk(3);
    ASSERT_NE(openConfirmation(play), nullptr);
    press(kEscape);
    advance(1.0);
    EXPECT_EQ(childOfType<Layer_StopGamePlay>(play), nullptr) << "Esc is its no button";
    EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);

    ASSERT_NE(openConfirmation(play), nullptr);
    press(kEnter);
    advance(3.0);
    EXPECT_EQ(screenOfType("Layer_GamePlay"), nullptr) << "Enter is its yes: back to the title";
    EXPECT_EQ(storedStep(), 1);
}

TEST_F(Keymap, HHidesTheTextBoxUntilTheNextKeyWhichDoesNothingElse) {
    Layer_GamePlay* play = startTalk(3);
    engine::Node* box = play->findChild(Layer_GamePlay::kTagTextBox);
    engine::Node* pause = play->findChild(Layer_GamePlay::kTagPauseButton);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    for (const Input& shower : {kSpace, kEscape, rightClick()}) {
        SCOPED_TRACE(shower.name);
        press(kHide);
        EXPECT_FALSE(box->isVisible());
        EXPECT_FALSE(play->nameLabel->isVisible());
        EXPECT_FALSE(pause->isVisible());
        press(shower);
        advance(1.0);
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(pause->isVisible());
        EXPECT_EQ(storedStep(), 1) << "the key that shows the box again reads nothing on";
        EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
    }
    press(kSpace);
    EXPECT_EQ(storedStep(), 2);
}

TEST_F(Keymap, OnTheLockDigitsTypeBackspaceDeletesAndNothingReachesTheStory) {
    writeScript("P", {{.action = 8, .condition = 1, .text = "一"},
                      {.action = 8, .condition = 6, .text = "二"},
                      {.action = 8, .condition = 1, .text = "三"}});
    Layer_GamePlay* play = startStory("P", 1);
    letTextAppear();
    press(kSpace);
    advance(1.2);
    Layer_EnterPassCode* lock = lockOf(play);
    ASSERT_NE(lock, nullptr);

    struct Case {
        Input input;
        std::string entry;
    } cases[] = {
        {kFive, "5"},           {kOne, "51"},  // 1 is a digit here, not a choice
        {kBackspace, "5"},      {kEscape, "5"},  // the link reads 削除: Esc is not it
        {kSpace, "5"},          {kEnter, "5"},      {kPageDown, "5"}, {kPageUp, "5"},
        {rightClick(), "5"},    {kBackspace, ""},   {kEscape, ""},  // キャンセル: does nothing
        {key("keypad 7", SDLK_KP_7), "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.name);
        press(c.input);
        EXPECT_EQ(lock->entry(), c.entry);
        EXPECT_EQ(lockOf(play), lock);
        EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
        EXPECT_EQ(storedStep(), 1);
    }
}

class KeymapChoice : public Keymap {
  protected:
    Layer_GamePlay* startChoice() {
        writeScript("2", {{.action = 9,
                           .text = "どうする？",
                           .choiceOne = "行く",
                           .choiceTwo = "帰る",
                           .fileOne = "2A",
                           .fileTwo = "2B"}});
        writeScript("2A", {{.action = 5, .text = "枝の一"}});
        writeScript("2B", {{.action = 5, .text = "枝の二"}});
        Layer_GamePlay* play = startStory("2", 1);
        tapThroughText();
        return play;
    }
};

TEST_F(KeymapChoice, OneTwoAndUpDownEnterChooseOnceTheButtonsAreIn) {
    struct Case {
        std::vector<Input> inputs;
        const char* branch;
    } cases[] = {
        {{kOne}, "2A"},
        {{kTwo}, "2B"},
        {{kDown, kEnter}, "2B"},
        {{kDown, kUp, kEnter}, "2A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs.back().name);
        Layer_GamePlay* play = startChoice();
        // While the buttons are still outside the view, no key picks them.
        for (const Input& early : {kOne, kTwo, kDown, kEnter, kSpace}) press(early);
        EXPECT_NE(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
        EXPECT_EQ(game().getCurrentGameScene(), "2");
        advance(3.5);
        for (const Input& input : c.inputs) press(input);
        EXPECT_EQ(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
        EXPECT_EQ(game().getCurrentGameScene(), c.branch);
        root()->removeAllChildren();
        harness().advanceFrames(1);
    }
}

TEST_F(KeymapChoice, EnterWithoutAHighlightAndSpaceDoNotChoose) {
    Layer_GamePlay* play = startChoice();
    advance(3.5);
    for (const Input& input : {kEnter, kSpace, kPageDown, kWheelDown, kFive}) {
        SCOPED_TRACE(input.name);
        press(input);
        EXPECT_NE(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
        EXPECT_EQ(game().getCurrentGameScene(), "2");
    }
}

}  // namespace
}  // namespace story_test
