// The tour: the game played headless from its first screen as a new player would, the screens
// worth seeing pictured on one contact sheet with a caption under each. The stops are a table
// (tour_stops.cpp): a screen that is not built yet is simply never reached and left out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/host_options.h"
#include "host/story_driver.h"

struct TourStop {
    std::string caption;
    // True when the screen at rest shows the stop.
    std::function<bool(StoryDriver&)> reached;
    // What the player taps to bring it up, and to leave it again (both may be empty).
    std::function<void(StoryDriver&)> open = {};
    std::function<void(StoryDriver&)> close = {};
    // Seconds more to wait before the picture, for what comes in late (the choice's buttons).
    double wait = 0;
    // A screen the story shows only while it passes by (opened and left by itself): looked for
    // on every tick while the screen comes to rest, and pictured once it has shown for `wait`
    // seconds, instead of on the screen at rest.
    bool inPassing = false;
};

// The stops in the order a player meets them.
std::vector<TourStop> tourStops();

// Plays the tour and writes the sheet to options.tourFile; returns the exit code.
int runTour(const HostOptions& options);
