// Layout_Archive: the base of the archive's story pages. A page is a panel of the phone screen's
// size with a title plate under the screen's header row and one image button per chapter,
// standing on shelf-like strips. Tapping a chapter asks the page whether it may start; if so the
// page stores the chapter as the current scene at its first step and tells the archive
// ("name_event_go_to_game_play"), which hands over to the story player.
//
// Each story's page derives from it (Layout_ArchivePages.h) and gives its title, its buttons, the
// scene id of each chapter and whether a chapter may start.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "game/base/Layout_Base.h"
#include "game/storydata/PackSettings.h"

namespace engine {
class ImageButton;
class Label;
class Sprite;
}  // namespace engine

class Layer_Popup;

class Layout_Archive : public Layout_Base {
  public:
    static constexpr const char* kEventGoToGamePlay = "name_event_go_to_game_play";
    static constexpr const char* kTitleFont = "fonts/NotoSerifJP-Black.otf";
    static constexpr float kTitleFontSize = 36;
    static constexpr const char* kHeaderIconFrame = "icon_header_archives.png";
    static constexpr const char* kTitlePlateFrame = "bg_title.png";
    static constexpr const char* kStripFrame = "bg_front.png";
    static constexpr float kPlateGap = 40;
    static constexpr int kZPlate = 3;
    static constexpr int kZStrip = 3;
    static constexpr int kZChapter = 5;
    static constexpr int kZPopup = 7;

    bool init() override;
    // The page of one story line of the pack.
    bool init(const StoryStrand& storyLine);
    void constructLayout() override;

    // The scene id of the selected chapter.
    virtual std::string getGamePlaySceneString();
    // True when the selected chapter must not start (after showing why), false when it may.
    virtual bool showPopupChapterNotArchive();

    // Stores the selected chapter's scene at step 0 and tells the archive to start it.
    void goToGamePlay();
    // The tap handler of every chapter button.
    void onClickArchiveMenu(engine::Node* sender);

    // The bottom edge of the title plate on a page of the given height.
    static float titlePlateBottom(float pageHeight);

    std::string typeName() const override { return "Layout_Archive"; }

    int selectedChapter = 0;
    engine::Label* titleLabel = nullptr;
    StoryStrand story;  // the story line whose chapters the page offers

  protected:
    // Chapter n's button (picture: the page's stem, "_", n in two digits, ".png"), tagged n, its
    // centre at x(bw) for its width bw and its bottom edge at `bottom`.
    engine::ImageButton* addChapterButton(const std::string& stem, int chapter,
                                          const std::function<float(float bw)>& x, float bottom);
    // The x of each chapter in a row of four (main story, Yuri's upper row), for a page of width
    // w and a button of width bw.
    static std::array<std::function<float(float bw)>, 4> rowOfFour(float w);
    // A strip centred horizontally, its bottom edge at `bottom`.
    engine::Sprite* addStrip(float bottom);
    // The top edge of a strip, where the buttons standing on it rest.
    static float topOf(const engine::Node* strip);
    // The height of a frame of the loaded sheets (0 when missing), measured without showing it.
    static float frameHeight(const std::string& frame);
    // The height of chapter n's button of the stem (the first chapter's when there is no such).
    static float buttonHeight(const std::string& stem, int chapter);
    // Shows the shared popup over this page (centred in page coordinates).
    void showPopup(const std::string& title, const std::string& message);
};
