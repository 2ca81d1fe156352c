// The desktop's keymap: every SDL event of the window goes through dispatchWindowEvent. The
// window takes what is its own (closing, resizing, the left button as the finger, the wheel,
// fullscreen keys); typed text and editing keys go to the text field being edited; the other
// keys and the right button become the game's commands (game/app/DesktopKeys.h), each through
// the button a finger would press; minimising is going to the background.
#pragma once

#include <SDL2/SDL.h>

namespace engine {
class GameWindow;
}

// Handles one event of the window.
void dispatchWindowEvent(engine::GameWindow& window, const SDL_Event& event);

// Whether the pointer was last over a button a click would press (the hand cursor shows there).
bool isPointerOverButton();

// Gives the wheel its meaning where nothing under the pointer scrolls: turned towards the
// player it reads on, away from the player it opens the backlog. Call once the stage is set up.
void installWheelCommands();
