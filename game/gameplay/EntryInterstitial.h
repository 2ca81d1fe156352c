// The claim of the ad due at the story player's entry lives with the progress it reads in
// game/state, where the screens that lead into the story reach it too; this name stays for the
// code that knows it from the story player's folder.
#pragma once

#include "game/state/EntryInterstitial.h"
