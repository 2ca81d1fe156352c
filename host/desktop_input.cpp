// The desktop's keymap: SDL events to text-field keys and game commands.
#include "host/desktop_input.h"

#include <cctype>
#include <optional>
#include <string>

#include "engine/core/stage.h"
#include "engine/core/action.h"
#include "engine/render/game_window.h"
#include "engine/render/label.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/sdl_text_events.h"
#include "game/app/ApplicationOwner.h"
#include "game/app/DesktopKeys.h"
#include "game/base/GameWords.h"
#include "game/base/SelfVoicing.h"
#include "game/gameplay/StoryPace.h"
#include "game/state/AccessSettings.h"
#include "host/window_shot.h"

namespace {

using desktop_keys::Command;

// The toasts of the quick save and load keys.
constexpr const char* kQuickSaved = "クイックセーブしました";
constexpr const char* kNothingToSave = "ストーリーを読んでいるときにセーブできます";
constexpr const char* kQuickLoading = "クイックセーブをロードします";
constexpr const char* kNoQuickSave = "クイックセーブがありません";

std::optional<engine::Key> editingKeyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_BACKSPACE:
            return engine::Key::Backspace;
        case SDLK_DELETE:
            return engine::Key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::Key::Enter;
        case SDLK_ESCAPE:
            return engine::Key::Escape;
        case SDLK_TAB:
            return engine::Key::Tab;
        case SDLK_LEFT:
            return engine::Key::Left;
        case SDLK_RIGHT:
            return engine::Key::Right;
        case SDLK_UP:
            return engine::Key::Up;
        case SDLK_DOWN:
            return engine::Key::Down;
        case SDLK_HOME:
            return engine::Key::Home;
        case SDLK_END:
            return engine::Key::End;
        default:
            return std::nullopt;
    }
}

// The digit of a number key (the main row or the keypad), or -1.
int digitOf(SDL_Keycode code) {
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<int>(code - SDLK_0);
    if (code == SDLK_KP_0) return 0;
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return static_cast<int>(code - SDLK_KP_1) + 1;
    return -1;
}

// The text of the toast on screen, or empty.
std::string toastText() {
    engine::Node* scene = engine::Stage::instance().runningScene();
    engine::Node* toast = scene != nullptr ? scene->findChild(kTagToast) : nullptr;
    if (toast == nullptr || toast->children().empty()) return {};
    const auto* label = dynamic_cast<const engine::Label*>(toast->children().front());
    return label != nullptr ? label->text() : std::string();
}

// The toast of V, kept true while it shows: a voice that turns out not to answer (a daemon found
// silent or broken within its reply deadline, after the key) adds the note that nothing can be
// heard. Checked a few times a second on the game's thread, for as long as the toast lasts.
void showSelfVoicingToast() {
    const std::string shown = self_voicing::changeNotice(self_voicing::isOn());
    showToast(shown);
    engine::Node* scene = engine::Stage::instance().runningScene();
    if (scene == nullptr || !self_voicing::isOn()) return;
    scene->startAction(engine::act::repeat(
        engine::act::chain({engine::act::delay(0.25), engine::act::call([shown] {
                                if (toastText() != shown || !self_voicing::isOn()) return;
                                const std::string now = self_voicing::changeNotice(true);
                                if (now != shown) showToast(now);
                            })}),
        9));
}

// The game's command of a key (not a text field's), run at once.
void runKeyCommand(SDL_Keycode code) {
    if (const int digit = digitOf(code); digit >= 0) {
        // The lock's keypad takes every digit; on a choice 1 and 2 pick its buttons.
        if (desktop_keys::run(Command::Digit, digit)) return;
        if (digit == 1) desktop_keys::run(Command::ChooseFirst);
        if (digit == 2) desktop_keys::run(Command::ChooseSecond);
        return;
    }
    switch (code) {
        case SDLK_SPACE:
            desktop_keys::run(Command::ReadOnOrChoose);
            break;
        case SDLK_PAGEDOWN:
            desktop_keys::run(Command::ReadOn);
            break;
        case SDLK_RIGHT:
            desktop_keys::run(Command::NextPage);
            break;
        case SDLK_LEFT:
            desktop_keys::run(Command::PreviousPage);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            desktop_keys::run(Command::Confirm);
            break;
        case SDLK_ESCAPE:
            desktop_keys::run(Command::Cancel);
            break;
        case SDLK_PAGEUP:
            desktop_keys::run(Command::Backlog);
            break;
        case SDLK_BACKSPACE:
            // On the lock it deletes a digit; elsewhere it steps the story back.
            if (!desktop_keys::run(Command::Delete)) desktop_keys::run(Command::StepBack);
            break;
        case SDLK_UP:
            desktop_keys::run(Command::HighlightFirst);
            break;
        case SDLK_DOWN:
            desktop_keys::run(Command::HighlightSecond);
            break;
        case SDLK_h:
            desktop_keys::hideStoryChrome();
            break;
        case SDLK_TAB:
            desktop_keys::run(Command::ToggleSkip);
            break;
        case SDLK_a:
            desktop_keys::run(Command::ToggleAuto);
            break;
        case SDLK_v:
            if (desktop_keys::run(Command::ToggleSelfVoicing)) showSelfVoicingToast();
            break;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            story_pace::setSkipHeld(true);
            break;
        case SDLK_F5:
            showToast(game_words::word(desktop_keys::quickSave() ? kQuickSaved : kNothingToSave));
            break;
        case SDLK_F9:
            showToast(game_words::word(desktop_keys::quickLoad() ? kQuickLoading : kNoQuickSave));
            break;
        case SDLK_F2:
            desktop_keys::toggleSavePage();
            break;
        default:
            break;
    }
}

bool isModifier(SDL_Keycode code) {
    switch (code) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
            return true;
        default:
            return false;
    }
}

// While the story's text box is hidden (H), the next key or click only shows it again.
bool showsHiddenChrome(const SDL_Event& e) {
    if (!desktop_keys::isStoryChromeHidden()) return false;
    const bool key = e.type == SDL_KEYDOWN && !e.key.repeat && !isModifier(e.key.keysym.sym) &&
                     e.key.keysym.sym != SDLK_F11;
    const bool click = e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID;
    if (!key && !click) return false;
    desktop_keys::showStoryChrome();
    return true;
}

// What the mouse pointer rests on. The lit button is only watched (a weak reference): a button
// removed from the scene and freed is simply gone from here, and nothing here keeps a node or
// a cursor alive past forgetPointer().
struct PointerState {
    bool inWindow =
        false;          // a real mouse moved in the window and has not left it (nor a finger come)
    int x = 0, y = 0;   // its last place in the window, in points
    bool held = false;  // the left button is down
    bool overButton = false;
    engine::Weak<engine::ImageButton> lit;
    SDL_Cursor* hand = nullptr;
    SDL_Cursor* arrow = nullptr;
};

PointerState& pointer() {
    static PointerState state;
    return state;
}

// The enabled button that is the front-most touch target under the pointer (what a click there
// would press), or null.
engine::ImageButton* buttonUnderPointer(const engine::GameWindow& window) {
    const PointerState& state = pointer();
    engine::Stage& stage = engine::Stage::instance();
    if (!state.inWindow || stage.isHeld() || !window.isOpen()) return nullptr;
    bool inside = false;
    const engine::Vec2 pixel = window.windowToView(state.x, state.y, &inside);
    if (!inside) return nullptr;
    auto* button =
        dynamic_cast<engine::ImageButton*>(stage.touches().frontOwnerAt(stage.viewToDesign(pixel)));
    return button != nullptr && button->isEnabled() && button->isOnStage() ? button : nullptr;
}

void setLitButton(engine::ImageButton* button) {
    PointerState& state = pointer();
    engine::ImageButton* was = state.lit.get();
    if (was == button) return;
    if (was != nullptr) was->setHovered(false);
    if (button != nullptr) {
        // Under reduced motion the light still shows, but the button does not grow.
        button->setHoverZoom(
            access_options::reducedMotion() ? 0.0f : engine::ImageButton::kDefaultHoverZoom);
        button->setHovered(true);
    }
    state.lit = button;
}

// The hand cursor over a button a click would press, the arrow elsewhere.
void showCursor(bool overButton) {
    PointerState& state = pointer();
    if (overButton == state.overButton) return;
    state.overButton = overButton;
    if (!state.hand) state.hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (!state.arrow) state.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (SDL_Cursor* cursor = overButton ? state.hand : state.arrow) SDL_SetCursor(cursor);
}

// Notes what an event tells of the pointer: where a real mouse is, whether its left button is
// down, whether it left the window, and fingers (under touch input nothing is hovered).
void notePointer(const SDL_Event& e) {
    PointerState& state = pointer();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            state.inWindow = e.motion.which != SDL_TOUCH_MOUSEID;
            state.x = e.motion.x;
            state.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                state.inWindow = false;
            } else if (e.button.button == SDL_BUTTON_LEFT) {
                state.held = e.type == SDL_MOUSEBUTTONDOWN;
                state.inWindow = true;
                state.x = e.button.x;
                state.y = e.button.y;
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            state.inWindow = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) state.inWindow = false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state.held = false;
            break;
        default:
            break;
    }
}

// A key going down; `window` is null for a scenario's key step, where the shot keys do nothing
// (the scenario has its own shot step).
void handleKeyDown(engine::GameWindow* window, const SDL_KeyboardEvent& key) {
    engine::Stage& stage = engine::Stage::instance();
    // F12 takes a screenshot everywhere; S too, except while a text field takes the letters.
    const bool shotKey =
        key.keysym.sym == SDLK_F12 || (key.keysym.sym == SDLK_s && stage.textFocus() == nullptr);
    if (shotKey) {
        if (!key.repeat && window != nullptr) takeWindowShot(*window);
        return;
    }
    if (stage.isHeld()) {
        // A message box over the game takes Enter and Esc; the game's commands wait.
        if (auto editing = editingKeyFor(key.keysym.sym); editing && !key.repeat)
            stage.queueKey(*editing);
        return;
    }
    if (stage.textFocus() != nullptr) {
        // A text field is being edited: its keys are its own.
        if (auto editing = editingKeyFor(key.keysym.sym)) stage.queueKey(*editing);
        return;
    }
    if (key.repeat) return;
    // The controls guide takes the first key, as it takes the first tap.
    if (!isModifier(key.keysym.sym) && !stage.isHeld() && desktop_keys::closeControlsGuide()) return;
    runKeyCommand(key.keysym.sym);
}

void handleOtherEvent(engine::GameWindow& window, const SDL_Event& e) {
    engine::Stage& stage = engine::Stage::instance();
    switch (e.type) {
        case SDL_TEXTINPUT:
            stage.queueText(e.text.text);
            break;
        case SDL_TEXTEDITING:  // an input method's composition in progress
            engine::forwardSdlTextEvent(e);
            break;
        case SDL_KEYDOWN:
            handleKeyDown(&window, e.key);
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL)
                story_pace::setSkipHeld(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_RIGHT && e.button.which != SDL_TOUCH_MOUSEID)
                desktop_keys::run(Command::Cancel);
            break;
        case SDL_WINDOWEVENT:
            // Minimising plays the host's "background" call: the game stops its frame loop and
            // pauses its sound; restoring brings both back.
            // A Ctrl let go outside the window is never heard: skipping ends with the focus.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) story_pace::setSkipHeld(false);
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                stage.queueTouchCancel(0);
                if (GameApplication* app = currentApplication())
                    app->enteredBackground();
                else
                    stage.stopLoop();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                if (GameApplication* app = currentApplication())
                    app->returnedToForeground();
                else
                    stage.startLoop();
            }
            break;
        default:
            break;
    }
}

}  // namespace

void dispatchWindowEvent(engine::GameWindow& window, const SDL_Event& event) {
    notePointer(event);
    if (!showsHiddenChrome(event) && !window.handleEvent(event)) handleOtherEvent(window, event);
    if (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
        event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERDOWN ||
        event.type == SDL_WINDOWEVENT)
        followPointer(window);
}

void followPointer(const engine::GameWindow& window) {
    engine::ImageButton* under = buttonUnderPointer(window);
    showCursor(under != nullptr);
    // While the left button is down no other button lights up; the one lit when it went down
    // stays lit as long as the pointer stays on it.
    const PointerState& state = pointer();
    setLitButton(!state.held || under == state.lit.get() ? under : nullptr);
}

bool isPointerOverButton() {
    return pointer().overButton;
}

engine::ImageButton* hoveredButton() {
    return pointer().lit.get();
}

void forgetPointer() {
    setLitButton(nullptr);
    PointerState& state = pointer();
    if (state.hand) SDL_FreeCursor(state.hand);
    if (state.arrow) SDL_FreeCursor(state.arrow);
    state = PointerState{};
}

namespace {

// The key of a scenario's key name: SDL's key names in any case ("Space", "PageUp", "Return",
// "1", "Keypad 1", "H"), with "Enter" and "Esc" as the window test and players write them.
SDL_Keycode keycodeNamed(const std::string& name) {
    std::string lowered;
    for (char c : name) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowered == "enter") return SDLK_RETURN;
    if (lowered == "esc") return SDLK_ESCAPE;
    return SDL_GetKeyFromName(name.c_str());
}

}  // namespace

bool isDesktopKeyName(const std::string& name) {
    return keycodeNamed(name) != SDLK_UNKNOWN;
}

void pressDesktopKey(const std::string& name) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = keycodeNamed(name);
    if (!showsHiddenChrome(down)) handleKeyDown(nullptr, down.key);
    // The key comes up again at once: a held Ctrl skips only while it is down.
    if (down.key.keysym.sym == SDLK_LCTRL || down.key.keysym.sym == SDLK_RCTRL)
        story_pace::setSkipHeld(false);
}

void installWheelCommands() {
    engine::Stage::instance().setUnusedWheelListener([](engine::Vec2, float notches) {
        if (engine::Stage::instance().textFocus() != nullptr) return;
        desktop_keys::run(notches > 0 ? Command::Backlog : Command::ReadOn);
    });
}
