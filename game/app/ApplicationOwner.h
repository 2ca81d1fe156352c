// The one process-wide owner of the application object. Handing it a new object deletes the one
// it held, so a second start of the module replaces the application cleanly.
#pragma once

#include <memory>

#include "game/app/GameApplication.h"

// The application object in use, or null before the module has started.
GameApplication* currentApplication();
// Takes `app`, deleting the previous object (after the new one is in place); null just deletes.
void installApplication(std::unique_ptr<GameApplication> app);
