// SDL glue for text fields on the desktop. The host hands SDL's text events to
// forwardSdlTextEvent: SDL_TEXTEDITING (the input method's composition) goes straight to the
// focused text field, SDL_TEXTINPUT (committed text) and the editing keys are queued on the stage
// for the next frame. The default TextInputService starts SDL's text input and tells the input
// method where the box is, so its candidate window opens next to it.
#pragma once

#include <SDL2/SDL.h>

namespace engine {

class TextInputService;

// True when the event was a text event and has been taken.
bool forwardSdlTextEvent(const SDL_Event& event);

// The SDL keyboard hook (does nothing while SDL's video part is not running, as in tests).
TextInputService* sdlTextInputService();

}  // namespace engine
