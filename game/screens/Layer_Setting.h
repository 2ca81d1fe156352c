// Layer_Setting: the settings screen, over the title screen or in place of the pause menu. Three
// drag gauges set the music volume, the effects volume and the text speed (stored when the
// finger is lifted), two buttons switch vibration on and off, a button opens the name-change
// dialog and two links open the terms of use and the privacy policy in the browser; a button
// at the right of the text section's title opens the accessibility page (Layer_Accessibility).
// It plays the menu music; leaving through the back button announces "name_event_replay_bgm" so
// that a story underneath can bring its own music back.
//
// The screen claims and swallows every touch: nothing beneath it (the title's buttons, the
// story) can be tapped while it is open, also not by a second finger while a gauge is dragged.
#pragma once

#include "game/base/Layer_Base.h"
#include "game/screens/GaugeScale.h"

namespace engine {
class ImageButton;
class Sprite;
struct Touch;
}  // namespace engine

class Layer_Setting : public Layer_Base {
  public:
    static constexpr const char* kSheet = "novel_setting_0001.plist";
    static constexpr const char* kBlackFont = "fonts/NotoSerifJP-Black.otf";
    static constexpr const char* kLightFont = "fonts/NotoSerifJP-Light.otf";
    static constexpr const char* kPointerFrame = "img_gaugepoint.png";
    static constexpr const char* kEventReplayBgm = "name_event_replay_bgm";
    static constexpr int kTagHighlight = 101;
    static constexpr int kTagCaption = 102;
    static constexpr int kZLines = 3;
    static constexpr int kZPointers = 4;
    static constexpr int kZControls = 5;
    static constexpr int kZNameDialog = 10;
    // The largest text speed, in seconds per letter: the slow end of its gauge.
    static constexpr float kSlowestTextSpeed = 0.12f;
    static constexpr engine::Size kAccessibilitySize{250, 58};
    static constexpr float kAccessibilityFontSize = 28;

    static Layer_Setting* create();

    void loadSpriteFrameCached() override;
    void removeSpriteFrameCached() override;
    void constructLayout() override;

    void onClickBackMenu(engine::Node* sender);
    void onClickEnableVibration(engine::Node* sender);
    void onClickDisableVibration(engine::Node* sender);
    void onClickChangeUserName(engine::Node* sender);
    void onClickTermsOfUse(engine::Node* sender);
    void onClickPrivacyPolicy(engine::Node* sender);
    void onClickAccessibility(engine::Node* sender);

    engine::Vec2 touchToPoint(const engine::Touch& touch) const;
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    std::string typeName() const override { return "Layer_Setting"; }

    float gaugeMinX = 0;
    float gaugeMaxX = 0;
    engine::Sprite* bgmGaugePoint = nullptr;
    engine::Sprite* seGaugePoint = nullptr;
    engine::Sprite* textSpeedGaugePoint = nullptr;
    engine::Sprite* draggedGaugePoint = nullptr;
    engine::ImageButton* vibrationOnButton = nullptr;
    engine::ImageButton* vibrationOffButton = nullptr;
    engine::ImageButton* accessibilityButton = nullptr;

    // The mapping of a pointer's gauge (the speed gauge runs the other way).
    GaugeScale scaleOf(const engine::Sprite* pointer) const;

  private:
    struct Row {
        float iconLeftX = 0;   // the left icon's centre x
        float iconRightX = 0;  // the right icon's centre x
        float bottom = 0;      // the left icon's bottom edge
        engine::Sprite* pointer = nullptr;
    };
    float addSection(const char* title, float fontSize, float top);
    Row addGaugeRow(const char* title, float top, const char* leftIcon, const char* rightIcon,
                    const Row* alignWith);
    void addAccessibilityButton(float lineBottom);
    void addVibrationButtons(float top);
    void addLinkButtons();
    engine::ImageButton* makeVibrationButton(const char* caption, void (Layer_Setting::*handler)(
                                                                      engine::Node*));
    void showVibrationState(bool on);
    void releaseGauge();

    int draggingTouch_ = -1;
    float rowTextLeft_ = 0;
};
