// The desktop keymap through the host's own event path (SDL events handed to the window and the
// keymap) on a real window of SDL's dummy video driver: each key does what the on-screen button
// it stands for does, and is refused exactly where that button could not be tapped; the seen
// steps, skip (Tab, Ctrl held) and auto (A) reading and where they stop.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/game_window.h"
#include "engine/resources/frame_cache.h"
#include "engine/services/audio_resource_paths.h"
#include "engine/widgets/list_area.h"
#include "engine/widgets/paged_area.h"
#include "engine/widgets/scroll_area.h"
#include "game/app/DesktopKeys.h"
#include "game/gameplay/Layer_Log.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/gameplay/ReadSteps.h"
#include "game/gameplay/StoryPace.h"
#include "game/phone/Layer_EnterPassCode.h"
#include "game/phone/Layer_GoogleSearch.h"
#include "game/phone/Layer_LineMessageDetail.h"
#include "game/phone/Layer_ListTwitterTweet.h"
#include "game/phone/LineMessage.h"
#include "game/base/CreateScreen.h"
#include "game/platform/AdClient.h"
#include "game/platform/HouseAdClient.h"
#include "game/platform/NullAdClient.h"
#include "game/screens/Layer_Accessibility.h"
#include "game/screens/Layer_ChangeName.h"
#include "game/screens/Layer_ControlsGuide.h"
#include "game/screens/Layer_Profile.h"
#include "game/screens/Layer_SaveSlots.h"
#include "game/screens/Layer_Top.h"
#include "game/state/SaveSlots.h"
#include "game/state/SceneStartChatUser.h"
#include "game/screens/Layer_Setting.h"
#include "game/state/AccessSettings.h"
#include "host/desktop_input.h"
#include "host/window_shot.h"
#include "tests/game/story/pause_fixture.h"
#include "tests/support/temp_folder.h"

namespace story_test {
namespace {

// One input of the table: its name and the SDL event(s) the host receives for it.
struct Input {
    const char* name;
    // Takes the window as an argument, so an input can be built before any window exists and be
    // used by every test.
    std::function<void(engine::GameWindow&)> send;
};

// The event is zeroed first, so fields that are not set here, such as the repeat count, read as 0.
SDL_Event keyEvent(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return e;
}

Input key(const char* name, SDL_Keycode code) {
    // The code is captured by value, because the inputs below are constants that outlive this
    // call. Only the key going down is sent; a release needs releaseKey.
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
                // The release copies the press, so button and position match and the two count as
                // one click.
                SDL_Event up = down;
                up.type = SDL_MOUSEBUTTONUP;
                dispatchWindowEvent(w, up);
            }};
}

// SDL reports a wheel turn twice, as whole steps in y and as a fraction in preciseY. Both are set
// with the same sign; positive means up.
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

// The wheel turned with the pointer at a point of the window (pixels from its top left).
Input wheelAt(const char* name, float notches, int x, int y) {
    return {name, [=](engine::GameWindow& w) {
                SDL_Event e{};
                e.type = SDL_MOUSEWHEEL;
                e.wheel.y = notches > 0 ? 1 : -1;
                e.wheel.preciseY = notches;
                e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                e.wheel.mouseX = x;
                e.wheel.mouseY = y;
                dispatchWindowEvent(w, e);
            }};
}

class Keymap : public PauseTest {
  protected:
    void SetUp() override {
        PauseTest::SetUp();
        engine::WindowOptions options;
        // The window has the design's size, so one pixel is one design unit and the positions in
        // the tests need no scaling.
        options.size = {750, 1334};
        ASSERT_TRUE(window_.open(options));
        installWheelCommands();
        // As the host's loop does, the pointer's button is looked at again every frame.
        harness().setAfterFrame([this] { followPointer(window_); });
    }
    void TearDown() override {
        // The callback captures this fixture and uses its window, so it goes first, before the
        // window is closed.
        harness().setAfterFrame(nullptr);
        forgetPointer();
        // The hidden text box and the wheel listener are kept outside the fixture, so without
        // these two calls they would carry over into the next test.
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
        // Waits until the first step's text is complete, so the test's first input meets a step
        // that is ready to be read on.
        letTextAppear();
        return play;
    }

    Layer_EnterPassCode* lockOf(Layer_GamePlay* play) { return childOfType<Layer_EnterPassCode>(play); }

  public:
    // A key pressed or let go (one frame after).
    void pressKey(SDL_Keycode code) {
        // The key stays down until releaseKey is called, which is what a held Ctrl needs.
        dispatchWindowEvent(window_, keyEvent(code));
        harness().advanceFrames(1);
    }
    void releaseKey(SDL_Keycode code) {
        SDL_Event e = keyEvent(code);
        e.type = SDL_KEYUP;
        dispatchWindowEvent(window_, e);
        harness().advanceFrames(1);
    }

  protected:

    engine::GameWindow window_;
};

// These are shared by all tests. Each holds only a name and a key code, and the name is what a
// failure's trace shows.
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
    // Keys whose buttons are not on the story (the keypad, the choices) leave the step where it
    // is; Backspace steps back here (KeymapStepBack below).
    for (const Input& input : {kUp, kDown, kOne, kTwo, kFive}) {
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
        // The pointer is kept so that the checks below prove it is still the same menu, not one
        // that was closed and opened again.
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
        // Esc opens the menu and also closes it, so the next opener starts from the bare story
        // again.
        press(kEscape);  // its close button
        advance(1.0);
        EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
        EXPECT_EQ(storedStep(), 1);
    }
}

// A veil over the story (narration, an action 4 step) carries its own pause and log buttons:
// the keys take those, as a finger would.
TEST_F(Keymap, OnAVeilEscOpensThePauseMenuAndPageUpTheBacklogThroughTheVeilsButtons) {
    writeScript("3", {{.action = 4, .text = "その夜から、誰も帰っていない。"}, {.action = 4, .text = "次"}});
    Layer_GamePlay* play = startStory("3", 1);
    advance(3.0);
    // Without this check the rest could pass on the story's own buttons and prove nothing about
    // the veil's.
    ASSERT_NE(childOfType<Layer_Mask>(play), nullptr);
    press(kEscape);
    advance(1.0);
    EXPECT_NE(childOfType<Layer_PauseGame>(play), nullptr);
    press(kEscape);
    advance(1.0);
    EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
    press(kPageUp);
    advance(1.0);
    EXPECT_NE(childOfType<Layer_Log>(play), nullptr);
    // With the backlog on top the same key closes the backlog and does not open the pause menu.
    press(kEscape);
    advance(1.0);
    EXPECT_EQ(childOfType<Layer_Log>(play), nullptr);
    EXPECT_EQ(storedStep(), 1);
}

TEST_F(Keymap, PageUpAndTheWheelOpenTheBacklogAndEscapeClosesItTheSettingsAndTheirPage) {
    Layer_GamePlay* play = startTalk(3);
    // Moves on to step 2, so that the later checks would notice a fall back to the first step as
    // well as a step forward.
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
    auto* settings = childOfType<Layer_Setting>(play);
    ASSERT_NE(settings, nullptr);

    // The accessibility page over them: Esc closes the page alone, and a text size chosen there
    // is already on the story beneath.
    tapNode(settings->accessibilityButton);
    advance(1.2);
    auto* page = childOfType<Layer_Accessibility>(settings);
    ASSERT_NE(page, nullptr);
    // Index 2 is the third text size, the one whose factor is 1.5 in the last check of this test.
    tapNode(page->optionButtons("文字の大きさ").at(2));
    press(kEscape);
    advance(1.5);
    EXPECT_EQ(childOfType<Layer_Accessibility>(settings), nullptr);
    // One Esc takes off only the topmost page: the settings below must be the same object as
    // before.
    ASSERT_EQ(childOfType<Layer_Setting>(play), settings);

    press(kEscape);  // its back button
    advance(1.5);
    EXPECT_EQ(childOfType<Layer_Setting>(play), nullptr);
    EXPECT_EQ(storedStep(), 2);
    // The talk text is the first child of the scroll view's content. It has to be fetched anew
    // here, because the change of size may have replaced the label.
    auto* text = static_cast<engine::Label*>(play->textScrollView->content()->children().at(0));
    EXPECT_FLOAT_EQ(text->fontSize(), Layer_GamePlay::kTalkFontSize * 1.5f);
}

TEST_F(Keymap, OnTheQuitConfirmationEscapeIsNoAndEnterIsYes) {
    Layer_GamePlay* play = startTalk(3);
    ASSERT_NE(openConfirmation(play), nullptr);
    press(kEscape);
    advance(1.0);
    EXPECT_EQ(childOfType<Layer_StopGamePlay>(play), nullptr) << "Esc is its no button";
    EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);

    // The first round ended with everything closed, so the confirmation has to be opened once more
    // for Enter.
    ASSERT_NE(openConfirmation(play), nullptr);
    press(kEnter);
    advance(3.0);
    EXPECT_EQ(screenOfType("Layer_GamePlay"), nullptr) << "Enter is its yes: back to the title";
    // Leaving for the title keeps the stored step, so the story can be taken up where it was.
    EXPECT_EQ(storedStep(), 1);
}

TEST_F(Keymap, HHidesTheTextBoxUntilTheNextKeyWhichDoesNothingElse) {
    Layer_GamePlay* play = startTalk(3);
    engine::Node* box = play->findChild(Layer_GamePlay::kTagTextBox);
    engine::Node* pause = play->findChild(Layer_GamePlay::kTagPauseButton);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    // Each of these normally does something on the story: one reads on, two open the pause menu.
    // While the box is hidden they only bring it back.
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
    // With the box visible again the same key has its usual effect and moves from step 1 to 2.
    press(kSpace);
    EXPECT_EQ(storedStep(), 2);
}

TEST_F(Keymap, OnTheLockDigitsTypeBackspaceDeletesAndNothingReachesTheStory) {
    writeScript("P", {{.action = 8, .condition = 1, .text = "一"},
                      {.action = 8, .condition = 6, .text = "二"},
                      {.action = 8, .condition = 1, .text = "三"}});
    Layer_GamePlay* play = startStory("P", 1);
    letTextAppear();
    // Reading on from step 1 brings up the lock instead of step 2. The stored step stays 1 until
    // the code is entered, which the loop below checks after every key.
    press(kSpace);
    advance(1.2);
    Layer_EnterPassCode* lock = lockOf(play);
    ASSERT_NE(lock, nullptr);

    // The rows build on one another, so their order matters: 5 gives "5", 1 makes it "51",
    // Backspace takes it back to "5", and the second Backspace empties it. The keys between them
    // must leave the entry as it was.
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
        // Both branches need a script of their own, so that a choice has a scene to load.
        writeScript("2A", {{.action = 5, .text = "枝の一"}});
        writeScript("2B", {{.action = 5, .text = "枝の二"}});
        Layer_GamePlay* play = startStory("2", 1);
        // Takes the question's text to its end, after which the two buttons start on their way in.
        tapThroughText();
        return play;
    }
};

TEST_F(KeymapChoice, OneTwoAndUpDownEnterChooseOnceTheButtonsAreIn) {
    // The first Down lands on the second button, so Down and Enter choose 2B; an Up in between
    // moves to the first and gives 2A.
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
        // Gives the buttons time to arrive. The early Down must not have left a highlight behind,
        // and the early Enter must not have used one.
        advance(3.5);
        for (const Input& input : c.inputs) press(input);
        EXPECT_EQ(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
        EXPECT_EQ(game().getCurrentGameScene(), c.branch);
        // A choice leaves its branch on the screen, so the tree is emptied before the next case
        // starts the scene again.
        root()->removeAllChildren();
        harness().advanceFrames(1);
    }
}

TEST_F(KeymapChoice, EnterAndSpacePressTheHighlightedOptionTheFirstUnlessAnotherIs) {
    struct Case {
        std::vector<Input> inputs;
        const char* branch;
    } cases[] = {
        {{kEnter}, "2A"},
        {{kSpace}, "2A"},
        {{kDown, kSpace}, "2B"},
        // Other reading keys never choose.
        {{kPageDown, kWheelDown, kFive}, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs.back().name);
        Layer_GamePlay* play = startChoice();
        advance(3.5);
        for (const Input& input : c.inputs) press(input);
        EXPECT_EQ(game().getCurrentGameScene(), c.branch);
        EXPECT_EQ(play->findChild(Layer_GamePlay::kTagChoice) == nullptr,
                  std::string(c.branch) != "2");
        root()->removeAllChildren();
        harness().advanceFrames(1);
    }
}

// The buttons wait 2 and 3 s before they slide in (0.3 s); with 選択肢をすぐ表示 they slide in
// at once, under reduced motion they stand in place at once. A key presses a button only once it
// is inside the view.
TEST_F(KeymapChoice, TheButtonsComeAfterTheirWaitsAtOnceWithTheOptionAndStillUnderReducedMotion) {
    struct Case {
        const char* name;
        bool atOnce;
        bool reduced;
        double tooEarly;  // seconds after the question at which 2 is still refused (< 0: none)
        double inPlace;   // seconds more after which both buttons stand in the middle
    } cases[] = {
        {"default", false, false, 2.9, 0.45},
        {"at once", true, false, 0.0, 0.35},
        {"reduced motion", false, true, -1, 0.0},
        {"both", true, true, -1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        access_options::setChoicesAtOnce(c.atOnce);
        access_options::setReducedMotion(c.reduced);
        Layer_GamePlay* play = startChoice();
        engine::Node* overlay = play->findChild(Layer_GamePlay::kTagChoice);
        ASSERT_NE(overlay, nullptr);
        if (c.tooEarly >= 0) {
            advance(c.tooEarly);
            press(kTwo);
            EXPECT_EQ(game().getCurrentGameScene(), "2");
        }
        advance(c.inPlace);
        const float middle = 375 - overlay->position().x;
        for (engine::Node* child : overlay->children()) {
            if (dynamic_cast<engine::ImageButton*>(child) != nullptr) {
                EXPECT_FLOAT_EQ(child->position().x, middle);
            }
        }
        EXPECT_EQ(overlay->opacity(), 205);
        press(kTwo);
        EXPECT_EQ(game().getCurrentGameScene(), "2B");
        root()->removeAllChildren();
        harness().advanceFrames(1);
    }
}

// --- pages, the name dialog and the house interstitial ---------------------------------------

class KeymapScreens : public Keymap {
  protected:
    void TearDown() override {
        AdClient::install(std::make_unique<NullAdClient>());
        Keymap::TearDown();
    }
};

// Right and the wheel towards the player turn to the next page, Left and the wheel away back;
// never past either end, and a key during a turn waits for it.
TEST_F(KeymapScreens, LeftRightAndTheWheelTurnTheProfilesPages) {
    writeDataFile("profile.csv",
                  "name,portrait,subtitle,paragraph,description,red,green,blue\n"
                  "ヒカル,img_profile_hikaru.png,主人公,,一,10,20,30\n"
                  "なつみ,img_profile_natsumi.png,友達,,二,1,2,3\n"
                  "ゆり,img_profile_yuri.png,幼なじみ,,三,1,2,3\n");
    auto* profiles = createScreen<Layer_Profile>();
    ASSERT_NE(profiles, nullptr);
    root()->addChild(profiles, 6);
    advance(1.0);
    const Input kRight = key("Right", SDLK_RIGHT);
    const Input kLeft = key("Left", SDLK_LEFT);
    const Input kWheelUp = wheelAt("wheel up over the page", 1, 375, 500);
    const Input kWheelDown = wheelAt("wheel down over the page", -1, 375, 500);
    struct Case {
        Input input;
        int page;
    } cases[] = {
        {kLeft, 0},  {kRight, 1}, {kRight, 2}, {kRight, 2},
        {kWheelUp, 1}, {kWheelDown, 2}, {kLeft, 1}, {kWheelUp, 0}, {kWheelUp, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.name);
        press(c.input);
        advance(0.5);
        EXPECT_EQ(profiles->pageView()->currentPage(), c.page);
    }
}

// Enter in the name field presses 決定 (the confirmation shows), Enter on the confirmation はい.
TEST_F(KeymapScreens, EnterInTheNameFieldDecidesAndOnTheConfirmationSaysYes) {
    auto* dialog = Layer_ChangeName::create();
    ASSERT_NE(dialog, nullptr);
    root()->addChild(dialog, 6);
    advance(1.0);
    tapNode(dialog->nameEditBox);
    for (int i = 0; i < 10; ++i) harness().pressKey(engine::Key::Backspace);
    harness().typeText("ミナト");
    ASSERT_NE(engine::Stage::instance().textFocus(), nullptr);
    press(kEnter);
    EXPECT_TRUE(dialog->yesButton->isVisible());
    EXPECT_EQ(game().getUserName(), "ヒカル") << "not stored before はい";
    advance(1.0);
    engine::Retained<Layer_ChangeName> hold(dialog);
    press(kEnter);
    EXPECT_EQ(game().getUserName(), "ミナト");
    EXPECT_EQ(dialog->parent(), nullptr);
}

// Esc closes the house interstitial like its close button; no other key reaches the game under it.
TEST_F(KeymapScreens, EscapeClosesTheHouseInterstitial) {
    auto client = std::make_unique<HouseAdClient>(HouseAdClient::Settings{HouseAdClient::Fill::Fill, nullptr});
    HouseAdClient* ads = client.get();
    AdClient::install(std::move(client));
    ads->initialise();
    ads->cache(AdClient::kInterstitialAd);
    harness().advanceFrames(2);
    Layer_GamePlay* play = startTalk(3);
    ads->show(AdClient::kInterstitialAd);
    ASSERT_TRUE(ads->isInterstitialShown());
    for (const Input& input : {kSpace, kEnter, kPageUp}) press(input);
    EXPECT_TRUE(ads->isInterstitialShown());
    EXPECT_EQ(storedStep(), 1);
    press(kEscape);
    EXPECT_FALSE(ads->isInterstitialShown());
    EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr) << "the key closed the ad only";
}

// The accessibility page's 操作ガイド shows the guide again; the first key (or turn of the wheel)
// closes it and does nothing else: Esc leaves the page open beneath.
TEST_F(KeymapScreens, AnyKeyClosesTheControlsGuideAndDoesNothingElse) {
    auto* page = Layer_Accessibility::create();
    ASSERT_NE(page, nullptr);
    root()->addChild(page, 6);
    advance(1.0);
    const auto guide = [page] { return childOfType<Layer_ControlsGuide>(page); };
    for (const Input& input : {kEscape, kSpace, kHide, kWheelUp, key("F5", SDLK_F5)}) {
        SCOPED_TRACE(input.name);
        tapNode(page->guideButton());
        advance(0.2);
        ASSERT_NE(guide(), nullptr);
        press(input);
        EXPECT_EQ(guide(), nullptr);
        EXPECT_EQ(page->parent(), root());
    }
}

// --- quick save, quick load and the save page ----------------------------------------------

class KeymapSaves : public KeymapScreens {
  protected:
    // The new story player has the story's sheets, which the one it replaced unloaded.
    static void expectStorySheetsLoaded() {
        for (const std::string& sheet : Layer_GamePlay::storySheets(false))
            EXPECT_TRUE(engine::FrameCache::instance().isSheetLoaded(sheet)) << sheet;
    }
    Layer_GamePlay* story() { return childOfType<Layer_GamePlay>(root()); }
    std::string talkShown() {
        Layer_GamePlay* play = story();
        if (play == nullptr || play->textScrollView->content()->children().empty()) return "";
        return static_cast<engine::Label*>(play->textScrollView->content()->children().at(0))
            ->text();
    }
    Layer_SaveSlots* savePage() {
        for (engine::Node* node : std::vector<engine::Node*>{root(), story()}) {
            if (node == nullptr) continue;
            for (engine::Node* child : node->children()) {
                if (auto* page = dynamic_cast<Layer_SaveSlots*>(child)) return page;
                for (engine::Node* inner : child->children()) {
                    if (auto* page = dynamic_cast<Layer_SaveSlots*>(inner)) return page;
                }
            }
        }
        return nullptr;
    }
};

const Input kF2 = key("F2", SDLK_F2);
const Input kF5 = key("F5", SDLK_F5);
const Input kF9 = key("F9", SDLK_F9);

// F9 without a quick save does nothing; F5 keeps the step on screen, F9 later brings it back
// through a screen change into a new story player, as a continue would.
TEST_F(KeymapSaves, F5KeepsTheStepOnScreenAndF9BringsItBack) {
    startTalk(4);
    press(kF9);
    advance(1.2);
    EXPECT_EQ(storedStep(), 1);
    press(kSpace);
    letTextAppear();
    ASSERT_EQ(storedStep(), 2);
    press(kF5);
    const auto quick = save_slots::read(save_slots::kQuickSlot);
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->scene, "3");
    EXPECT_EQ(quick->step, 2);
    EXPECT_EQ(quick->line, "台詞2");
    for (int i = 0; i < 2; ++i) {
        press(kSpace);
        letTextAppear();
    }
    ASSERT_EQ(storedStep(), 4);
    engine::Weak<Layer_GamePlay> before(story());
    press(kF9);
    advance(1.2);
    EXPECT_EQ(before.get(), nullptr) << "a new story player";
    ASSERT_NE(story(), nullptr);
    EXPECT_EQ(storedStep(), 2);
    expectStorySheetsLoaded();
    letTextAppear();
    EXPECT_EQ(talkShown(), "台詞2");
    press(kSpace);
    letTextAppear();
    EXPECT_EQ(storedStep(), 3) << "the story reads on from the loaded step";
}

// F2 opens the page over the story: セーブ keeps the story's place in a slot (not in the quick
// save's row), Esc closes the page, and ロード brings the place back. Over the title the page
// offers no セーブ, and ロード opens the story player there.
TEST_F(KeymapSaves, TheSavePageSavesIntoASlotAndLoadsFromTheStoryAndTheTitle) {
    startTalk(4);
    press(kSpace);
    letTextAppear();
    press(kF2);
    advance(0.5);
    Layer_SaveSlots* page = savePage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->rows().size(), static_cast<size_t>(save_slots::kPageSlots + 1));
    EXPECT_EQ(page->rows().front().saveButton, nullptr);
    EXPECT_EQ(page->rows()[3].loadButton, nullptr);
    tapNode(page->rows()[3].saveButton);
    advance(0.2);
    ASSERT_NE(page->rows()[3].loadButton, nullptr);
    EXPECT_NE(page->rows()[3].heading->text().find("第3章"), std::string::npos);
    EXPECT_EQ(page->rows()[3].line->text(), "台詞2");
    press(kSpace);
    EXPECT_EQ(storedStep(), 2) << "the page keeps the story still";
    press(kEscape);
    EXPECT_EQ(savePage(), nullptr);
    press(kSpace);
    letTextAppear();
    ASSERT_EQ(storedStep(), 3);

    press(kF2);
    advance(0.5);
    page = savePage();
    ASSERT_NE(page, nullptr);
    tapNode(page->rows()[3].loadButton);
    advance(1.2);
    EXPECT_EQ(storedStep(), 2);

    root()->removeAllChildren();
    game().setCurrentGameStepInScene(4, "3");
    auto* top = Layer_Top::create();
    root()->addChild(top, Layer_Top::kZInRootScene);
    advance(1.0);
    press(kF2);
    advance(0.5);
    page = savePage();
    ASSERT_NE(page, nullptr);
    for (const auto& row : page->rows()) EXPECT_EQ(row.saveButton, nullptr);
    ASSERT_NE(page->rows()[3].loadButton, nullptr);
    tapNode(page->rows()[3].loadButton);
    advance(1.2);
    ASSERT_NE(story(), nullptr);
    EXPECT_EQ(childOfType<Layer_Top>(root()), nullptr);
    EXPECT_EQ(storedStep(), 2);
}

// The accessibility page's セーブ・ロード opens the save page over it; Esc closes the page alone.
TEST_F(KeymapSaves, TheAccessibilityPageOpensTheSavePage) {
    auto* page = Layer_Accessibility::create();
    ASSERT_NE(page, nullptr);
    root()->addChild(page, 6);
    advance(1.0);
    tapNode(page->savePageButton());
    advance(0.5);
    ASSERT_NE(childOfType<Layer_SaveSlots>(page), nullptr);
    press(kEscape);
    EXPECT_EQ(childOfType<Layer_SaveSlots>(page), nullptr);
    EXPECT_EQ(page->parent(), root());
}

// --- one step back ---------------------------------------------------------------------------

class KeymapStepBack : public KeymapSaves {
  protected:
    // The pack's chat log, timeline and sounds are found, as at launch, so the music a step
    // starts is on the record.
    void SetUp() override {
        KeymapSaves::SetUp();
        engine::ResourceFiles::instance().setSearchPaths(
            {folder().string(), kDemoPack + "/res", kDemoPack, kDemoPack + "/data",
             kDemoPack + "/sounds"});
        engine::resolveAudioThroughResourceFiles();
    }
    void TearDown() override {
        engine::AudioPlayer::instance().setPathResolver(nullptr);
        KeymapSaves::TearDown();
    }
    // A step's phone app, veil, banner and text have all come once this much time has passed
    // (the web search's sequence is the longest, about 4 s).
    void letStepSettle() { advance(6); }
    // What the story player shows of its step once it has settled, for comparing a step back with
    // a continue at the same step: the stored place, the chat user, the stage, the music and the
    // effects and vibrations since the records were cleared, the text, the veil, the banner and
    // the phone app with what it holds.
    std::string shownStory() {
        Layer_GamePlay* play = story();
        if (play == nullptr) return "no story player";
        std::string out = game().getCurrentGameScene() + " step " + std::to_string(storedStep()) +
                          ", chat user " + std::to_string(game().getCurrentUserId()) +
                          ", background " + play->shownBackground() + ", music " +
                          engine::AudioPlayer::instance().record().musicName + ", effects";
        for (const auto& effect : engine::AudioPlayer::instance().record().effects)
            out += " " + effect.name;
        out += ", vibrations " + std::to_string(device().vibrations.size());
        out += ", text " + talkShown();
        if (play->findChild(Layer_GamePlay::kTagMask) != nullptr) out += ", a veil";
        if (play->lineNotification != nullptr) {
            out += ", banner";
            for (engine::Node* child : play->lineNotification->children()) {
                if (auto* caption = dynamic_cast<engine::Label*>(child)) out += " " + caption->text();
            }
        }
        if (play->isChangeRunningOrWaiting()) out += ", busy";
        if (root()->findChild(Layer_GamePlay::kTagHomeScreen) != nullptr) out += ", home screen";
        engine::Node* app = play->findChild(Layer_GamePlay::kTagAppLayer);
        if (app == nullptr) return out;
        out += ", app " + app->typeName();
        if (auto* chat = dynamic_cast<Layer_LineMessageDetail*>(app)) {
            out += " kind " + std::to_string(static_cast<int>(chat->openingKind())) + " titled " +
                   chat->titleLabel()->text() + " messages";
            for (const auto& message : chat->messages())
                out += " " + std::to_string(message->getMessageId()) + "/" +
                       std::to_string(message->getFromUserId());
        } else if (auto* timeline = dynamic_cast<Layer_ListTwitterTweet*>(app)) {
            out += " kind " + std::to_string(static_cast<int>(timeline->kind())) + " posts " +
                   std::to_string(timeline->posts().size());
        } else if (auto* search = dynamic_cast<Layer_GoogleSearch*>(app)) {
            out += " query " + search->queryLabel()->text();
            if (search->result() != nullptr && search->result()->isVisible()) out += " result";
        }
        return out;
    }
    void clearRecords() {
        engine::AudioPlayer::instance().clearRecord();
        engine::Device::instance().clearRecord();
    }
    // A continue at `step`: a new story player on the stored place, settled; what it shows.
    std::string continueAt(const std::string& scene, int step, int chatUser) {
        root()->removeAllChildren();
        harness().advanceFrames(1);
        game().setCurrentUserId(chatUser);
        clearRecords();
        startStory(scene, step);
        letStepSettle();
        const std::string shown = shownStory();
        root()->removeAllChildren();
        harness().advanceFrames(1);
        return shown;
    }
};

// Backspace goes back to the last earlier step that waits for the player, passing over a step
// that moves on by itself, and shows it in a new story player; at the first step it does nothing.
TEST_F(KeymapStepBack, BackspaceGoesBackToTheLastStepThatWaited) {
    writeScript("3", {{.action = 8, .text = "一"},
                      {.action = 7, .text = "幕"},                     // a veil
                      {.action = 8, .condition = 2, .text = "三"},     // comes by itself
                      {.action = 8, .text = "四"}});
    startStory("3", 1);
    letTextAppear();
    press(kBackspace);
    EXPECT_EQ(storedStep(), 1) << "nothing before the first step";
    press(kSpace);
    letTextAppear();  // the veil, then step 3 after its pause
    ASSERT_EQ(storedStep(), 3);
    press(kSpace);
    letTextAppear();
    ASSERT_EQ(storedStep(), 4);
    struct Case {
        int step;
        const char* shown;
    } cases[] = {{3, "三"}, {1, "一"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        engine::Weak<Layer_GamePlay> before(story());
        press(kBackspace);
        letTextAppear();
        EXPECT_EQ(before.get(), nullptr) << "a new story player";
        ASSERT_NE(story(), nullptr);
        EXPECT_EQ(storedStep(), c.step);
        EXPECT_EQ(talkShown(), c.shown);
        expectStorySheetsLoaded();
    }
    // A menu over the story keeps it where it is.
    press(kEscape);
    advance(0.5);
    press(kBackspace);
    EXPECT_EQ(storedStep(), 1);
}

// From a branch's first step Backspace goes back to the parent's choice; choosing the other
// option then replaces the branch in the stored progress, also after a restart.
TEST_F(KeymapStepBack, OutOfABranchBackToItsChoiceWhereTheOtherOptionReplacesIt) {
    writeScript("2", {{.action = 8, .text = "前"},
                      {.action = 9, .text = "どうする？", .choiceOne = "行く", .choiceTwo = "帰る",
                       .fileOne = "2A", .fileTwo = "2B"},
                      {.action = 8, .text = "後"}});
    writeScript("2A", {{.action = 8, .text = "枝の一", .dictionary = "鐘楼"},
                       {.action = 8, .text = "枝の一の二"}});
    writeScript("2B", {{.action = 8, .text = "枝の二"}, {.action = 8, .text = "枝の二の二"}});
    game().setMaxSceneInMainStory(5);
    startStory("2", 1);
    letTextAppear();
    press(kSpace);
    letTextAppear();
    advance(3.5);
    press(kOne);
    letTextAppear();
    ASSERT_EQ(game().getCurrentGameScene(), "2A");
    ASSERT_TRUE(game().needBackToMainChapter());
    ASSERT_EQ(game().getCurrentGameStepInScene("2"), 3);
    press(kSpace);
    letTextAppear();
    ASSERT_EQ(storedStep(), 2);

    // After a restart, two steps back: the branch's first step, then the choice.
    restartStore();
    root()->removeAllChildren();
    harness().advanceFrames(1);
    startStory("2A", 2);
    letTextAppear();
    press(kBackspace);
    letTextAppear();
    EXPECT_EQ(storedStep(), 1);
    press(kBackspace);
    advance(3.5);
    EXPECT_EQ(game().getCurrentGameScene(), "2");
    EXPECT_EQ(storedStep(), 2);
    EXPECT_FALSE(game().needBackToMainChapter());
    ASSERT_NE(story()->findChild(Layer_GamePlay::kTagChoice), nullptr);

    press(kTwo);
    letTextAppear();
    EXPECT_EQ(game().getCurrentGameScene(), "2B");
    EXPECT_TRUE(game().needBackToMainChapter());
    EXPECT_EQ(game().getCurrentGameStepInScene("2"), 3);
    EXPECT_EQ(talkShown(), "枝の二");
    // What the story stored for good stays: the term the old branch unlocked, the furthest
    // chapter, the old branch's seen steps.
    EXPECT_EQ(game().getListDictionary(), "鐘楼_");
    EXPECT_EQ(game().getNumberDictionaryActivated(), 1);
    EXPECT_EQ(game().getMaxSceneInMainStory(), 5);
    EXPECT_TRUE(read_steps::isRead("2A", 2));

    // The stored progress is the new branch's: a continue after a restart resumes in it.
    restartStore();
    root()->removeAllChildren();
    harness().advanceFrames(1);
    Layer_GamePlay* resumed = Layer_GamePlay::create();
    ASSERT_NE(resumed, nullptr);
    root()->addChild(resumed, Layer_GamePlay::kZInRootScene);
    letTextAppear();
    EXPECT_EQ(game().getCurrentGameScene(), "2B");
    EXPECT_EQ(talkShown(), "枝の二");
    press(kSpace);
    letTextAppear();
    EXPECT_EQ(talkShown(), "枝の二の二");
    press(kSpace);  // the branch ends: back into the parent after its choice
    letTextAppear();
    EXPECT_EQ(game().getCurrentGameScene(), "2");
    EXPECT_EQ(talkShown(), "後");
}

// Back onto a phone step, Backspace shows it as a continue at that step does (its app, banner,
// music, sound and vibration, from a new story player), and the story then reads on from it.
TEST_F(KeymapStepBack, BackOntoAPhoneStepShowsItAsAContinueDoesAndReadsOn) {
    const Row before{.action = 8, .text = "前", .bgm = "bgm_daily.mp3", .image = "bg_classroom_day"};
    const Row after{.action = 8, .text = "後", .bgm = "bgm_sad.mp3", .se = "se_door.mp3"};
    struct Case {
        const char* name;
        const char* scene;
        std::vector<Row> rows;  // the phone step is the one before the last
    } cases[] = {
        {"a chat opened", "1",
         {before, {.action = 1, .text = "line_13", .bgm = "bgm_mystery.mp3", .se = "se_door.mp3"},
          after}},
        {"a message arriving in it", "1",
         {before, {.action = 1, .text = "line_13"}, {.action = 2, .condition = 2, .text = "line_15"},
          {.action = 2, .condition = 2, .text = "line_16", .bgm = "bgm_mystery.mp3"}, after}},
        {"the chat notification", "0",
         {before, {.action = 3, .condition = 2, .text = "line_10", .bgm = "bgm_mystery.mp3",
                   .image = "bg_street_rain"},
          after}},
        {"the chat's list", "5",
         {before, {.action = 13, .bgm = "bgm_mystery.mp3", .image = "img_line_list_natsumi"}, after}},
        {"the timeline with its splash", "2",
         {before, {.action = 10, .text = "tuitter_1_4", .bgm = "bgm_daily.mp3"}, after}},
        {"the timeline", "6",
         {before, {.action = 26, .text = "tuitter_5_7", .bgm = "bgm_tension.mp3"}, after}},
        {"the web search", "3",
         {before, {.action = 25, .text = "時計塔 鐘 消えた生徒", .bgm = "bgm_mystery.mp3",
                   .image = "img_search_result_tower"},
          after}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeScript(c.scene, c.rows);
        const int phoneStep = static_cast<int>(c.rows.size()) - 1;
        const std::string continued = continueAt(c.scene, phoneStep, 1);
        EXPECT_TRUE(continued.find(", app ") != std::string::npos ||
                    continued.find(", banner ") != std::string::npos)
            << continued;

        startStory(c.scene, phoneStep + 1);
        letTextAppear();
        ASSERT_EQ(talkShown(), "後");
        clearRecords();
        press(kBackspace);
        letStepSettle();
        EXPECT_EQ(shownStory(), continued);
        expectStorySheetsLoaded();

        press(kSpace);
        letTextAppear();
        EXPECT_EQ(storedStep(), phoneStep + 1) << "the story reads on from the phone step";
        EXPECT_EQ(talkShown(), "後");
        EXPECT_EQ(engine::AudioPlayer::instance().record().musicName, "bgm_sad.mp3");
        root()->removeAllChildren();
        harness().advanceFrames(1);
    }
}

// Backspace gives the chat user back as the story had it at the step returned to: the one the
// last row up to that step set, else the one the scene began with (kept as it began), also
// after a restart and out of a branch onto its parent's choice. The conversation a step back
// reopens is seen from that user again.
TEST_F(KeymapStepBack, TheChatUserGoesBackWithTheStep) {
    writeScript("5", {{.action = 8, .text = "一"},
                      {.action = 14, .text = "2"},  // the chat seen as user 2 from here
                      {.action = 1, .text = "line_53"},
                      {.action = 8, .text = "四"}});
    writeScript("2", {{.action = 8, .text = "前"},
                      {.action = 14, .text = "6"},
                      {.action = 9, .text = "どうする？", .choiceOne = "行く", .choiceTwo = "帰る",
                       .fileOne = "2A", .fileTwo = "2B"},
                      {.action = 8, .text = "後"}});
    writeScript("2A", {{.action = 14, .text = "3"}, {.action = 8, .text = "枝"}});
    writeScript("2B", {{.action = 8, .text = "もう一つの枝"}});
    constexpr int kUserBefore = 4;  // as the chapters read before left it
    auto readFromTheStart = [&](const std::string& scene, int untilStep) {
        game().setCurrentUserId(kUserBefore);
        startStory(scene, 0);
        for (int i = 0; i < 10 && storedStep() < untilStep; ++i) {
            press(kSpace);
            advance(2.5);
        }
        ASSERT_EQ(storedStep(), untilStep);
    };
    struct Back {
        const char* scene;
        int step;
        int chatUser;
    };
    auto stepBackThrough = [&](const std::vector<Back>& backs) {
        for (const Back& b : backs) {
            SCOPED_TRACE(std::string(b.scene) + " " + std::to_string(b.step));
            press(kBackspace);
            advance(2.5);
            EXPECT_EQ(game().getCurrentGameScene(), b.scene);
            EXPECT_EQ(storedStep(), b.step);
            EXPECT_EQ(game().getCurrentUserId(), b.chatUser);
        }
    };
    const std::vector<Back> inTheScene = {{"5", 3, 2}, {"5", 2, 2}, {"5", 1, kUserBefore}};
    {
        SCOPED_TRACE("within a scene");
        readFromTheStart("5", 4);
        ASSERT_EQ(game().getCurrentUserId(), 2);
        press(kBackspace);
        advance(2.5);
        auto* chat = dynamic_cast<Layer_LineMessageDetail*>(
            story()->findChild(Layer_GamePlay::kTagAppLayer));
        ASSERT_NE(chat, nullptr);
        ASSERT_GT(chat->listView()->itemCount(), 0u);
        EXPECT_EQ(chat->listView()->item(chat->listView()->itemCount() - 1)->tag(),
                  Layer_LineMessageDetail::kTagOwnItem)
            << "user 2's message is the player's own, as on the way";
        stepBackThrough({inTheScene.begin() + 1, inTheScene.end()});
    }
    {
        SCOPED_TRACE("after a restart");
        root()->removeAllChildren();
        harness().advanceFrames(1);
        readFromTheStart("5", 4);
        restartStore();
        root()->removeAllChildren();
        harness().advanceFrames(1);
        startStory("5", 4);
        advance(2.5);
        stepBackThrough(inTheScene);
    }
    {
        SCOPED_TRACE("a scene begun before its first chat user was kept: the user stays");
        engine::PersistentStore::instance().erase(std::string(scene_start_chat_user::kKeyPrefix) +
                                                  "5");
        root()->removeAllChildren();
        harness().advanceFrames(1);
        game().setCurrentUserId(2);
        startStory("5", 4);
        advance(2.5);
        stepBackThrough({{"5", 3, 2}, {"5", 2, 2}, {"5", 1, 2}});
    }
    {
        SCOPED_TRACE("out of a branch");
        root()->removeAllChildren();
        harness().advanceFrames(1);
        readFromTheStart("2", 3);
        advance(3.5);
        press(kOne);
        advance(2.5);
        ASSERT_EQ(game().getCurrentGameScene(), "2A");
        press(kSpace);
        advance(2.5);
        ASSERT_EQ(storedStep(), 2);
        ASSERT_EQ(game().getCurrentUserId(), 3);
        stepBackThrough({{"2A", 1, 3}, {"2", 3, 6}});
        advance(3.5);
        press(kTwo);
        advance(2.5);
        EXPECT_EQ(game().getCurrentGameScene(), "2B");
        EXPECT_EQ(game().getCurrentUserId(), 6) << "the other branch sets none";
        stepBackThrough({{"2", 3, 6}, {"2", 2, 6}, {"2", 1, kUserBefore}});
    }
}

// --- skip and auto ---------------------------------------------------------------------------

class Pace : public Keymap {
  protected:
    void TearDown() override {
        // The reading mode and the held key live outside the fixture. They are stopped before the
        // base tears the story and the window down, and so do not reach the next test.
        story_pace::stop();
        story_pace::setSkipHeld(false);
        Keymap::TearDown();
    }
    // Reads the first `read` steps of scene 3 (of `steps` talk steps), then starts over at 1.
    Layer_GamePlay* readThenRestart(int steps, int read) {
        Layer_GamePlay* play = startTalk(steps);
        // Step 1 is on the screen already, so read - 1 presses show `read` steps: with 4, three
        // presses lead to step 4.
        for (int i = 1; i < read; ++i) {
            press(kSpace);
            letTextAppear();
        }
        // The old story leaves the tree and one frame passes before the new one starts, so two
        // stories never stand in the tree together.
        root()->removeAllChildren();
        harness().advanceFrames(1);
        play = startStory("3", 1);
        harness().advanceFrames(1);
        return play;
    }
    engine::Node* badge(Layer_GamePlay* play) { return play->findChild(story_pace::kTagBadge); }
    std::string badgeText(Layer_GamePlay* play) {
        engine::Node* b = badge(play);
        // A badge that is missing and one that is hidden both give the empty text, so a test need
        // not know which of the two is used.
        if (b == nullptr || !b->isVisible()) return "";
        return static_cast<engine::Label*>(b->children().front())->text();
    }
};

TEST_F(Pace, ReadStepsAreKeptPerSceneAcrossRestartsAndANewStory) {
    using read_steps::isRead;
    read_steps::markRead("3", 1);
    read_steps::markRead("3", 6);
    read_steps::markRead("3", 2000);
    read_steps::markRead("2A", 2);
    read_steps::markRead("3", 0);  // below the first step: ignored
    game().setCurrentGameStepInScene(5, "3");
    restartStore();
    game().resetGameStory();
    restartStore();
    struct Case {
        const char* scene;
        int step;
        bool read;
    } cases[] = {{"3", 1, true},     {"3", 2, false},  {"3", 6, true}, {"3", 7, false},
                 {"3", 2000, true},  {"3", 1999, false}, {"3", 5000, false}, {"2A", 2, true},
                 {"2A", 1, false},   {"2", 2, false},  {"3", 0, false}, {"3", -4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.step));
        EXPECT_EQ(isRead(c.scene, c.step), c.read);
    }
    EXPECT_EQ(engine::PersistentStore::instance().getString("read_steps_3").size(), 2u)
        << "four steps a character";
    EXPECT_EQ(game().getCurrentGameStepInScene("3"), 0) << "the reset cleared the story's own keys";
}

TEST_F(Pace, SkipRunsThroughReadStepsAndStopsAtTheFirstUnreadOne) {
    struct Case {
        const char* how;
        std::function<void(Keymap&)> start, end;
    } cases[] = {
        {"Tab toggles", [](Keymap& k) { k.pressKey(SDLK_TAB); }, [](Keymap&) {}},
        {"Ctrl held", [](Keymap& k) { k.pressKey(SDLK_LCTRL); },
         [](Keymap& k) { k.releaseKey(SDLK_LCTRL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Reaching step 5 in the first round can mark it as read. The marks are wiped so that the
        // second round stops at the same step.
        engine::PersistentStore::instance().erase(std::string(read_steps::kKeyPrefix) + "3");
        Layer_GamePlay* play = readThenRestart(8, 4);
        EXPECT_TRUE(play->isStepOnScreenRead());
        c.start(*this);
        EXPECT_EQ(badgeText(play), "SKIP");
        // Half a second is far less than reading four steps takes, so only skipping can get to
        // step 5 in it.
        harness().advanceFrames(30);
        EXPECT_EQ(storedStep(), 5) << "steps 1 to 4 were read; 5 is new";
        EXPECT_FALSE(play->isStepOnScreenRead());
        // Tab has nothing to let go of: there the mode must have gone off by itself at the unread
        // step.
        c.end(*this);
        EXPECT_EQ(story_pace::mode(), story_pace::Mode::Off);
        EXPECT_EQ(badgeText(play), "");
        root()->removeAllChildren();
        harness().advanceFrames(1);
    }
}

TEST_F(Pace, SkipStopsAtAChoiceAtTheLockAndWhenAMenuOpens) {
    // Unread steps no longer stop skipping with this setting, so what stops it here must be the
    // choice, the lock or the menu.
    engine::PersistentStore::instance().setBool(story_pace::kSkipUnreadKey, true);
    writeScript("2", {{.action = 8, .text = "一"},
                      {.action = 8, .text = "二"},
                      {.action = 9,
                       .text = "どうする？",
                       .choiceOne = "行く",
                       .choiceTwo = "帰る",
                       .fileOne = "2A",
                       .fileTwo = "2B"}});
    writeScript("P", {{.action = 8, .text = "一"},
                      {.action = 8, .text = "二"},
                      {.action = 8, .condition = 6, .text = "三"}});
    // Forty steps are enough that skipping is still under way when Esc is pressed a few frames
    // later.
    writeScript("3", std::vector<Row>(40, Row{.action = 8, .text = "長い"}));
    struct Case {
        const char* stop;
        const char* scene;
        int step;  // where skipping ends
    } cases[] = {{"a choice", "2", 3}, {"the lock", "P", 2}};
    // Skipping goes onto the choice itself, step 3, but halts one step before a lock: step 3 of
    // scene P asks for the code, so the story stays on 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        Layer_GamePlay* play = startStory(c.scene, 1);
        pressKey(SDLK_TAB);
        harness().advanceFrames(60);
        EXPECT_EQ(storedStep(), c.step);
        EXPECT_EQ(story_pace::mode(), story_pace::Mode::Off);
        EXPECT_EQ(lockOf(play), nullptr) << "skipping never opens the lock";
        root()->removeAllChildren();
        harness().advanceFrames(1);
    }
    Layer_GamePlay* play = startStory("3", 1);
    pressKey(SDLK_TAB);
    harness().advanceFrames(6);
    press(kEscape);
    const int stoppedAt = storedStep();
    EXPECT_GT(stoppedAt, 1);
    advance(2);
    EXPECT_NE(childOfType<Layer_PauseGame>(play), nullptr);
    EXPECT_EQ(story_pace::mode(), story_pace::Mode::Off);
    // A step already under way when the menu opened may still be stored, but no more than that one
    // in two seconds.
    EXPECT_LE(storedStep(), stoppedAt + 1);
}

TEST_F(Pace, SkipShortensATimedPauseToAFrame) {
    engine::PersistentStore::instance().setBool(story_pace::kSkipUnreadKey, true);
    writeScript("3", {{.action = 8, .text = "一"},
                      {.action = 8, .text = "二"},
                      {.action = 8, .condition = 2, .text = "三"},
                      {.action = 8, .condition = 2, .text = "四"},
                      {.action = 8, .condition = 6, .text = "五"}});
    startStory("3", 1);
    pressKey(SDLK_TAB);
    // At full length the two pauses would take 240 frames, so step 4 can be reached in 20 only if
    // both are cut short.
    harness().advanceFrames(20);  // a third of a second: the two pauses of 2 s each are gone
    EXPECT_EQ(storedStep(), 4) << "and skipping stops before the lock";
}

TEST_F(Pace, AutoReadsOnAfterAPauseThatGrowsWithTheTextAndStopsAtTheLock) {
    writeScript("3", {{.action = 8, .text = "短い"},
                      {.action = 8, .text = "これはずっと長い台詞です"},
                      {.action = 8, .text = "三"},
                      {.action = 8, .condition = 6, .text = "四"}});
    Layer_GamePlay* play = startStory("3", 1);
    letTextAppear();
    pressKey(SDLK_a);
    EXPECT_EQ(badgeText(play), "AUTO");
    // The pause is worked out from the number of characters, not bytes: 短い counts as 2, although
    // it takes 6 bytes in UTF-8.
    const double shortPause = story_pace::autoPause(2);  // 短い
    // The checks at 0.1 s before and 0.1 s after the pause's end show that auto neither hurries
    // nor lags.
    advance(shortPause - 0.1);
    EXPECT_EQ(storedStep(), 1);
    advance(0.2);
    EXPECT_EQ(storedStep(), 2);
    // The long text appears letter by letter first; the pause counts from its last letter.
    while (Utils::getInstance().isRunningActionText()) harness().advanceFrames(1);
    // The long line has 12 characters. The wait above ended with its last letter, so the pause is
    // measured from here.
    advance(story_pace::autoPause(12) - 0.2);
    EXPECT_EQ(storedStep(), 2);
    advance(0.3);
    EXPECT_EQ(storedStep(), 3);
    EXPECT_GT(story_pace::autoPause(12), shortPause);
    // Step 4 asks for the code: auto stops rather than open the lock.
    advance(5);
    EXPECT_EQ(storedStep(), 3);
    EXPECT_EQ(lockOf(play), nullptr);
    // Auto switches itself off at the lock and does not go on waiting there, and the badge goes
    // with it.
    EXPECT_EQ(story_pace::mode(), story_pace::Mode::Off);
    EXPECT_EQ(badgeText(play), "");
}

TEST_F(Pace, AutoWaitsWhileAMenuIsOpenAndStopsAtAChoice) {
    writeScript("2", {{.action = 8, .text = "一"},
                      {.action = 9,
                       .text = "どうする？",
                       .choiceOne = "行く",
                       .choiceTwo = "帰る",
                       .fileOne = "2A",
                       .fileTwo = "2B"}});
    Layer_GamePlay* play = startStory("2", 1);
    letTextAppear();
    pressKey(SDLK_a);
    press(kEscape);
    advance(5);
    EXPECT_EQ(storedStep(), 1) << "nothing reads on under the pause menu";
    // Auto is only suspended under a menu and keeps its mode, unlike skip, which a menu ends.
    EXPECT_EQ(story_pace::mode(), story_pace::Mode::Auto);
    press(kEscape);
    advance(5);
    // Once the menu is closed auto goes on by itself, without A being pressed again, and the next
    // step it reaches is the choice.
    EXPECT_EQ(storedStep(), 2);
    advance(10);
    EXPECT_EQ(game().getCurrentGameScene(), "2") << "no choice is made";
    EXPECT_EQ(story_pace::mode(), story_pace::Mode::Off);
    EXPECT_NE(play->findChild(Layer_GamePlay::kTagChoice), nullptr);
}

// --- screenshots ------------------------------------------------------------------------------

TEST(ShotToast, NamesTheFileAndItsFolderWithTheHomeFolderWrittenAsATilde) {
    const struct {
        const char *path, *home, *said;
    } cases[] = {
        {"/home/ann/Pictures/hollowbright-1.png", "/home/ann", "hollowbright-1.png\n~/Pictures"},
        {"/home/ann/Pictures/hollowbright-1.png", "/home/ann/", "hollowbright-1.png\n~/Pictures"},
        {"/home/ann/hollowbright-1.png", "/home/ann", "hollowbright-1.png\n~"},
        {"/home/anna/Pictures/hollowbright-1.png", "/home/ann",
         "hollowbright-1.png\n/home/anna/Pictures"},
        {"/srv/shots/hollowbright-1.png", "", "hollowbright-1.png\n/srv/shots"},
        {"/hollowbright-1.png", "/", "hollowbright-1.png\n/"},
    };
    for (const auto& c : cases) EXPECT_EQ(shotToastText(c.path, c.home), c.said) << c.path;
}

TEST_F(Keymap, F12AndSWriteTheWindowsPictureToThePicturesFolderAndSaySo) {
    const TempFolder scratch("hb_shots");
    const std::filesystem::path folder = scratch.dir();
    setenv("XDG_PICTURES_DIR", (folder / "Bilder").c_str(), 1);
    startTalk(3);
    for (SDL_Keycode code : {SDLK_F12, SDLK_s}) {
        pressKey(code);
        harness().advanceFrames(1);
    }
    unsetenv("XDG_PICTURES_DIR");
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Bilder"))
        shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 2u) << "two shots within a second get two names";
    for (const auto& shot : shots) {
        std::ifstream in(shot, std::ios::binary);
        char magic[4] = {};
        in.read(magic, 4);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << shot;
        EXPECT_EQ(shot.filename().string().rfind("hollowbright-", 0), 0u) << shot;
    }
    engine::Node* toast = harness().stage().runningScene()->findChild(kTagToast);
    ASSERT_NE(toast, nullptr);
    auto* said = static_cast<engine::Label*>(toast->children().front());
    const std::string folderShown = (folder / "Bilder").string();
    EXPECT_TRUE(said->text() == shots[0].filename().string() + "\n" + folderShown ||
                said->text() == shots[1].filename().string() + "\n" + folderShown)
        << said->text();
    advance(3);
    EXPECT_EQ(harness().stage().runningScene()->findChild(kTagToast), nullptr) << "it goes";
    EXPECT_EQ(storedStep(), 1) << "S is no reading key";
}

// --- the pointer ------------------------------------------------------------------------------

SDL_Event pointerEvent(Uint32 type, engine::Vec2 design, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(design.x);
    // SDL counts y downwards from the top edge and the design counts upwards from the bottom: a
    // design y of 1000 is pixel 334.
    const int y = static_cast<int>(1334 - design.y);  // the window is the design's size
    // Motion and button events are different members of SDL's union, so device and position must
    // be set in the one that matches the type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

engine::Vec2 middleOf(const engine::Node* node) {
    // The middle is taken in the node's own space and then converted, so the result holds wherever
    // the node's anchor or parents are.
    return node->toWorld({node->contentSize().width / 2, node->contentSize().height / 2});
}

class Pointer : public Keymap {
  protected:
    void moveTo(engine::Vec2 design, Uint32 which = 0) {
        dispatchWindowEvent(window_, pointerEvent(SDL_MOUSEMOTION, design, which));
        // The frame is needed: the pointer is also followed at its end, through the callback set
        // in SetUp.
        harness().advanceFrames(1);
    }
    // Whether `button` alone is lit and the hand shows.
    ::testing::AssertionResult litAlone(engine::ImageButton* button) {
        // Three separate states have to agree: the button remembered as lit, the button's own flag
        // and the hand cursor. The message says which one failed.
        if (hoveredButton() != button) return ::testing::AssertionFailure() << "another is lit";
        if (!button->isHovered()) return ::testing::AssertionFailure() << "not hovered";
        if (!isPointerOverButton()) return ::testing::AssertionFailure() << "no hand";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Pointer, TheHandAndTheLightShowOverAButtonAClickWouldPressOnly) {
    Layer_GamePlay* play = startTalk(3);
    auto* pause = static_cast<engine::ImageButton*>(play->findChild(Layer_GamePlay::kTagPauseButton));
    const engine::Vec2 onPause = middleOf(pause);
    moveTo(onPause);
    EXPECT_TRUE(litAlone(pause));
    advance(0.3);
    // The light fades in, so it is full only after a moment, while the flag above is set at once.
    EXPECT_FLOAT_EQ(pause->hoverLevel(), 1.0f);
    moveTo({375, 1000});
    EXPECT_FALSE(isPointerOverButton()) << "the story itself is no button";
    EXPECT_EQ(hoveredButton(), nullptr);
    EXPECT_FALSE(pause->isHovered());

    // A finger puts the light out; the mouse moving again brings it back.
    moveTo(onPause);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    dispatchWindowEvent(window_, finger);
    // Only the type of the finger event is filled in, so it is touch input as such that puts the
    // light out, not a touch at some place.
    EXPECT_FALSE(pause->isHovered()) << "no hover under touch input";
    // SDL also reports a finger as mouse events and marks them with this device number. They must
    // not count as the mouse coming back.
    moveTo(onPause, SDL_TOUCH_MOUSEID);
    EXPECT_FALSE(pause->isHovered()) << "a finger's own pointer events light nothing";
    moveTo(onPause);
    EXPECT_TRUE(litAlone(pause));

    // Held down on the story and dragged onto the button: nothing else lights while held.
    moveTo({375, 1000});
    // The press begins away from the button. Letting go over it would not click it, so it must
    // stay dark until the mouse button is up.
    dispatchWindowEvent(window_, pointerEvent(SDL_MOUSEBUTTONDOWN, {375, 1000}));
    moveTo(onPause);
    EXPECT_FALSE(pause->isHovered());
    dispatchWindowEvent(window_, pointerEvent(SDL_MOUSEBUTTONUP, onPause));
    harness().advanceFrames(1);
    EXPECT_TRUE(litAlone(pause));

    // The menu opens under a pointer that stands still: the button it covers goes dark.
    press(kEscape);
    // No mouse event is sent here. Only the look at the pointer after every frame can notice that
    // the button is now covered.
    advance(1.0);
    ASSERT_NE(childOfType<Layer_PauseGame>(play), nullptr);
    EXPECT_FALSE(pause->isHovered()) << "the menu lies over the pause button";
    EXPECT_FALSE(isPointerOverButton());
    EXPECT_FLOAT_EQ(pause->hoverLevel(), 0.0f);
}

TEST_F(Pointer, UnderReducedMotionTheLitButtonLightsWithoutGrowing) {
    Layer_GamePlay* play = startTalk(3);
    auto* pause = static_cast<engine::ImageButton*>(play->findChild(Layer_GamePlay::kTagPauseButton));
    // The hover zoom is applied to the picture's parent, so that node's scale is measured and not
    // the button's own.
    const engine::Node* face = pause->shownPicture()->parent();
    const engine::Vec2 onPause = middleOf(pause);
    // The second round is the control: with full motion the same button must grow. It also leaves
    // the setting switched off for the tests that follow.
    for (const bool reduced : {true, false}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        access_options::setReducedMotion(reduced);
        moveTo(onPause);
        advance(0.3);
        EXPECT_TRUE(litAlone(pause));
        EXPECT_FLOAT_EQ(pause->hoverLevel(), 1.0f) << "the light shows either way";
        EXPECT_FLOAT_EQ(face->scale(), reduced ? 1.0f : 1.0f + engine::ImageButton::kDefaultHoverZoom);
        // Moves away and waits for the light to fade, so the next round begins with a dark button
        // of normal size.
        moveTo({375, 1000});
        advance(0.3);
    }
}

TEST_F(Pointer, TheLitButtonMayBeRemovedAndFreedUnderThePointer) {
    Layer_GamePlay* play = startTalk(3);
    press(kEscape);
    advance(1.0);
    auto* menu = childOfType<Layer_PauseGame>(play);
    ASSERT_NE(menu, nullptr);
    engine::ImageButton* close = menu->closeButton();
    moveTo(middleOf(close));
    EXPECT_TRUE(litAlone(close));
    // Esc closes the menu: the lit button leaves the scene and is freed while lit (ASan watches).
    engine::Weak<engine::ImageButton> watched = close;
    press(kEscape);
    advance(1.0);
    EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
    EXPECT_EQ(watched.get(), nullptr) << "the menu's button was freed";
    // Only the address is compared here; the button behind `close` is gone and must not be used
    // any more.
    EXPECT_NE(hoveredButton(), close);
    // The scene itself goes at exit with a button lit.
    auto* pause = static_cast<engine::ImageButton*>(play->findChild(Layer_GamePlay::kTagPauseButton));
    moveTo(middleOf(pause));
    EXPECT_TRUE(litAlone(pause));
    // Ending the stage takes the scene away under a lit button, and the remembered button must be
    // forgotten along with it.
    engine::Stage::instance().end();
    EXPECT_EQ(hoveredButton(), nullptr);
    // Following the pointer and forgetting it must both work when there is no scene left; TearDown
    // will call forgetPointer once more.
    followPointer(window_);
    forgetPointer();
}

}  // namespace
}  // namespace story_test

namespace story_test {
namespace {

// The picture of the view as it is now.
engine::CapturedImage pictureOf(engine::Harness& harness) {
    engine::CapturedImage picture;
    EXPECT_TRUE(harness.capture(picture));
    return picture;
}

TEST_F(Pointer, AClickOnAFinishedLineActsOnReleaseAndShowsTheNextStepInTheFrameAfterAsSpaceDoes) {
    startTalk(6);
    const engine::Vec2 onStory{375, 1000};
    moveTo(onStory);
    for (int held : {0, 1, 6}) {  // released at once, a frame later, a tenth of a second later
        SCOPED_TRACE("held " + std::to_string(held) + " frames");
        const int step = storedStep();
        const engine::CapturedImage before = pictureOf(harness());
        dispatchWindowEvent(window_, pointerEvent(SDL_MOUSEBUTTONDOWN, onStory));
        harness().advanceFrames(held);
        EXPECT_EQ(storedStep(), step) << "nothing happens while the button is down";
        dispatchWindowEvent(window_, pointerEvent(SDL_MOUSEBUTTONUP, onStory));
        harness().advanceFrames(1);
        EXPECT_EQ(storedStep(), step + 1) << "the release reads on in the next frame";
        EXPECT_NE(pictureOf(harness()).rgba, before.rgba) << "and that frame shows it";
        letTextAppear();
    }
    // Space, for comparison: the same one frame.
    const int step = storedStep();
    const engine::CapturedImage before = pictureOf(harness());
    pressKey(SDLK_SPACE);
    EXPECT_EQ(storedStep(), step + 1);
    EXPECT_NE(pictureOf(harness()).rgba, before.rgba);
}

}  // namespace
}  // namespace story_test
