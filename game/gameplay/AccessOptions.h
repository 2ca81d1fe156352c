// The accessibility options' store keys live with the other store keys in game/state; this name
// stays for the code that reads them through the story player's folder.
#pragma once

#include "game/state/AccessOptions.h"
