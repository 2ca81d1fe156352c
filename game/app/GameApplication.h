// GameApplication: the game's application object. The host's entry point creates it; the
// platform then tells it that launch has finished and when the program goes to the background
// and comes back. Destroying it shuts the audio player down and makes the sound controller
// forget its music, so the next application starts the title music afresh.
#pragma once

#include <string>

struct LaunchSettings {
    // The content root holding the folders "res", "fonts", "data" and "sounds"; empty keeps the
    // resource root the host has set.
    std::string contentRoot;
};

class GameApplication {
  public:
    static constexpr const char* kMessageBoxTitleFont = "fonts/NotoSerifJP-Black.otf";
    static constexpr const char* kMessageBoxFont = "fonts/NotoSerifJP-Light.otf";
    static constexpr double kFrameInterval = 1.0 / 60;
    static constexpr float kDesignWidth = 750;
    static constexpr float kDesignHeight = 1334;

    GameApplication() = default;
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // Sets the view up (the stage is the view: an existing one keeps its size and canvas), the
    // frame interval, the design resolution with exact fit, the environment, the search paths,
    // the ad client and its two ads, and runs the root scene. Returns true.
    bool launchFinished(const LaunchSettings& settings);
    // Stops the frame loop and pauses music and effects; nothing is saved (every change of the
    // player's state is written when it is made).
    void enteredBackground();
    // Starts the frame loop and resumes music and effects.
    void returnedToForeground();
};
