// The home screen's app names live with the home screen in game/phone; this name stays for the
// code that reads them from the application's folder.
#pragma once

#include "game/phone/AppNames.h"
