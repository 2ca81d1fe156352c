// Layer_EnterPassCode: the phone's lock screen that stops the story until the player types the
// four-digit passcode on a numeric keypad. Four dots fill as digits are typed; a wrong code
// vibrates the phone, shows "Try Again" and clears the entry; the right code calls the
// completion call-back (the story takes its next step) and the lock removes itself. A hint link
// opens the character profiles on top of the lock, a delete link drops the last digit (and
// reads "キャンセル", doing nothing, while the entry is empty).
//
// isChangingLayer doubles as the input lock: it is set while a full entry is judged and while
// the hint's screen change runs; digits and deletes are ignored meanwhile. The lock swallows
// every touch for as long as it lives, so nothing beneath it can be tapped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "game/base/Layer_Base.h"

namespace engine {
class Sprite;
class TextMenuItem;
struct Touch;
}  // namespace engine

class Layer_EnterPassCode : public Layer_Base {
  public:
    using CompletionCallback = std::function<void()>;

    static constexpr int kCodeLength = 4;
    static constexpr int kTagWhiteDot = 119;
    static constexpr int kTagUnderline = 120;
    static constexpr int kTagProfile = 117;
    static constexpr int kZButtons = 5;
    static constexpr int kZMenu = 5;
    static constexpr int kZTryAgain = 5;
    static constexpr int kZProfile = 6;
    static constexpr float kKeyGap = 40;
    static constexpr float kDotGap = 20;
    static constexpr double kAcceptSeconds = 0.5;
    static constexpr double kVibrationSeconds = 0.5;
    static constexpr double kTryAgainFadeSeconds = 0.3;
    static constexpr double kTryAgainHoldSeconds = 0.3;

    static constexpr const char* kWallpaperFrame = "bg_passcord.png";
    // The picture of a key: "btn_num_<digit>.png", "btn_num_<digit>_push.png" when pushed.
    static std::string keyFrame(int digit, bool pushed);
    static constexpr const char* kDotBlankFrame = "img_pass_dot_blank.png";
    static constexpr const char* kDotWhiteFrame = "img_pass_dot_white.png";
    // The pictures it draws from its first frame, for decoding ahead of the step that opens it.
    static std::vector<std::string> firstFramePictures();
    static constexpr const char* kLinkFont = "fonts/fakeappW6.ttc";
    static constexpr const char* kTryAgainFont = "fonts/NotoSerifJP-Light.otf";
    static constexpr const char* kTitleText = "パスコードを入力";
    static constexpr const char* kDeleteText = "削除";
    static constexpr const char* kCancelText = "キャンセル";
    static constexpr const char* kHintText = "ヒント";
    static constexpr const char* kTryAgainText = "Try Again";

    // Null when the call-back is empty (the lock could never hand control back) or set-up fails.
    static Layer_EnterPassCode* create(CompletionCallback onCompleted);
    virtual bool init(CompletionCallback onCompleted);

    void constructLayout() override;
    void onStageExit() override;

    void onClickPasscodeNumber(engine::Node* sender);
    void onClickDeleteMenu(engine::Node* sender);
    void onClickHintMenu(engine::Node* sender);
    // "削除" with digits typed, "キャンセル" without; the underline follows the new width.
    void updateMenuDeleteText();
    // The code that opens the lock: the stored one when it is four ASCII digits, else the
    // default.
    static std::string expectedPasscode();

    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    const std::string& entry() const { return entry_; }
    engine::TextMenuItem* deleteItem() const { return deleteItem_; }

    std::string typeName() const override { return "Layer_EnterPassCode"; }

  private:
    using Layer_Base::init;

    void addTitle();
    void addKeypad();
    void addDots();
    void addLinks();
    void judgeEntry();
    void acceptEntry();
    void rejectEntry();
    void setWhiteDotShown(int index, bool shown);
    void hideAllWhiteDots();

    std::string entry_;
    std::vector<engine::Retained<engine::Sprite>> dots_;
    engine::TextMenuItem* deleteItem_ = nullptr;
    CompletionCallback onCompleted_;

    // Layout measures kept for the later steps of the construction.
    float titleY_ = 0;
    float titleHeight_ = 0;
    engine::Node* keys_[10] = {};
};
