// The desktop's keymap: every SDL event of the window goes through dispatchWindowEvent. The
// window takes what is its own (closing, resizing, the left button as the finger, the wheel,
// fullscreen keys); typed text and editing keys go to the text field being edited; the other
// keys and the right button become the game's commands (game/app/DesktopKeys.h), each through
// the button a finger would press; minimising is going to the background.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace engine {
class GameWindow;
class ImageButton;
}  // namespace engine

// Handles one event of the window.
void dispatchWindowEvent(engine::GameWindow& window, const SDL_Event& event);

// The pointer: over an enabled button that is the front-most touch target under it (what a
// click there would press) the cursor is a hand and the button is lit (ImageButton::setHovered);
// not while a finger is used, nor while the left button is held down on something else. Events
// move it at once; call followPointer once a frame as well, so that a screen opening or a button
// going under a pointer that stands still changes the light too.
void followPointer(const engine::GameWindow& window);
// Whether the pointer was last over a button a click would press (the hand cursor shows there).
bool isPointerOverButton();
// The button lit under the pointer, or null (never a freed one).
engine::ImageButton* hoveredButton();
// Puts out the light, frees the cursors and forgets the pointer: call before the window closes.
void forgetPointer();

// A scenario's `key NAME` step: the key pressed and let go through the same keymap as the
// window's keys (Enter confirms, Escape cancels, Space reads on, digits type on the lock ...).
// Names are SDL's key names in any case, "Enter" and "Esc" too; isDesktopKeyName tells them.
bool isDesktopKeyName(const std::string& name);
void pressDesktopKey(const std::string& name);

// Gives the wheel its meaning where nothing under the pointer scrolls: turned towards the
// player it reads on, away from the player it opens the backlog. Call once the stage is set up.
void installWheelCommands();
