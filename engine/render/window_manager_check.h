// Whether a window manager will make a window fullscreen when asked. On X11 the request is a
// message to the window manager; with none running (a bare X server, a kiosk) nobody acts on
// it, the window keeps its size while SDL believes it covers the display, and the picture is
// drawn clipped at the display's scale. The game window then covers the display itself.
#pragma once

#include <SDL2/SDL.h>

namespace engine {

// True unless the window is on an X11 display whose window manager is missing or does not
// offer fullscreen windows (other video systems always answer true).
bool windowManagerMakesFullscreen(SDL_Window* window);

}  // namespace engine
