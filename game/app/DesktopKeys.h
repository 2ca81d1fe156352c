// DesktopKeys: what the desktop's keys and mouse buttons do, each through the button a finger
// would press. A command finds its button on screen (the front-most dialog's close button, the
// story's pause button, a choice, a key of the passcode lock ...) and taps the middle of it
// through the ordinary touch dispatch, and only when that button is the front-most touch target
// at that point and lies inside the view. So a key never does what a tap could not do at that
// moment: a dialog above a button keeps its key from working exactly as it keeps a finger off it,
// and the button's own handler still decides (a veil up, a screen change running ...).
#pragma once

namespace engine {
class Node;
}

namespace desktop_keys {

enum class Command {
    ReadOn,          // a tap on the story itself (PageDown, the wheel turned down)
    ReadOnOrChoose,  // space: on a choice the highlighted button (the first unless another is
                     // highlighted), else ReadOn
    Cancel,          // the front screen's close, back or "no" button (a tap on the backlog),
                     // else the story's pause button
    Backlog,         // the story's log button
    Confirm,         // the highlighted choice (the first unless another is highlighted), else
                     // the front dialog's default button, else ReadOn
    ChooseFirst,     // the first or second button of a choice
    ChooseSecond,
    HighlightFirst,  // Up and Down on a choice: marks the button Confirm presses
    HighlightSecond,
    Digit,           // a key of the passcode lock's keypad
    Delete,          // the passcode lock's delete link
    ToggleSkip,      // skip and auto reading (game/gameplay/StoryPace.h), on a story player
    ToggleAuto,
    ToggleSelfVoicing,  // reading texts aloud on and off (game/base/SelfVoicing.h), anywhere
    StepBack,        // Backspace outside the lock: one step back (game/gameplay/StoryRollback.h),
                     // while the story itself is in front
    NextPage,        // Right and Left: the front-most pages (dictionary, profiles, archive)
    PreviousPage,    // turn one page, as a swipe would
};

// Carries the command out; `digit` (0-9) is for Command::Digit. Returns whether a tap was
// queued (for the next frame) or a highlight changed; false when the key is refused (also
// while an overlay holds the stage).
bool run(Command command, int digit = 0);

// Closes the controls guide on screen, as a tap on it does; false when none is shown. Every
// key and the wheel do this first, and then nothing else.
bool closeControlsGuide();

// F5: stores the story's place in the quick save slot; false when no story is on stage.
bool quickSave();
// F9: loads the quick save (the front screen changes into the story player there); false when
// there is none or the front screen is changing.
bool quickLoad();
// F2: opens the save page over the front screen, or closes the one shown; true when opened.
bool toggleSavePage();

// H: hides the story's text box, name plate, tap mark and buttons while the story itself is the
// front-most thing on screen; false (nothing hidden) otherwise.
bool hideStoryChrome();
bool isStoryChromeHidden();
// Shows again what hideStoryChrome hid (still there); the next key or click calls it.
void showStoryChrome();

// The choice button Up or Down highlighted; null when none is highlighted.
engine::Node* highlightedChoice();
// The button Enter and space press on the choice on screen: the highlighted one, else the
// first; null without a choice.
engine::Node* choiceToPress();

}  // namespace desktop_keys
