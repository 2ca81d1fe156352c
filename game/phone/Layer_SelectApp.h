// Layer_SelectApp: the phone's home screen, shown while the story gives way to the timeline app.
// A wallpaper, a grid of the fifteen app icons with their names (four columns, the last row of
// three) and a translucent dock of four fixed icons above the banner. It is scenery: no icon
// opens anything, and it swallows every touch while it is shown so nothing beneath is tapped.
#pragma once

#include <string>
#include <vector>

#include "game/base/Layer_Base.h"

class Layer_SelectApp : public Layer_Base {
  public:
    static constexpr int kAppCount = 15;
    static constexpr int kColumns = 4;
    static constexpr int kDockIcons = 4;
    static constexpr int kZWallpaper = 1;
    static constexpr int kZDock = 3;
    static constexpr int kZIcons = 5;
    static constexpr float kLabelFontSize = 25;
    static constexpr float kLabelGap = 20;  // between an icon and its name

    static constexpr const char* kWallpaperFrame = "bg_home.png";
    static constexpr const char* kLabelFont = "fonts/fakeappW3.ttc";
    static constexpr const char* kDockFrames[kDockIcons] = {
        "img_app_tell.png", "img_app_mail.png", "img_app_config.png", "img_app_web.png"};

    static Layer_SelectApp* create();
    bool init() override;
    void constructLayout() override;

    // The app icons' handler: a tap changes nothing.
    void onClickAppButton(engine::Node* sender);

    // "img_app_<i>.png".
    static std::string appIconFrame(int index);
    // The pictures it draws from its first frame, for decoding ahead of the step that opens it.
    static std::vector<std::string> firstFramePictures();

    std::string typeName() const override { return "Layer_SelectApp"; }
};
