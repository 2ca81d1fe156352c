// Layer_Archive: the chapter select. A header row (back button, "アーカイブ", the archive icon),
// a paged view of the five story pages with their page dots, and the previous and next page
// buttons above the banner strip. A page that starts a chapter tells the archive through
// "name_event_go_to_game_play"; the archive then hands over to the story player. Back returns to
// the title screen. The music keeps playing either way.
#pragma once

#include "engine/core/event_bus.h"
#include "engine/widgets/paged_area.h"
#include "game/base/Layer_Base.h"

namespace engine {
class ImageButton;
}
class Layer_Popup;

class Layer_Archive : public Layer_Base {
  public:
    static constexpr const char* kSheet = "novel_archive_0001.plist";
    static constexpr const char* kHeaderText = "アーカイブ";
    static constexpr const char* kHeaderFont = "fonts/NotoSerifJP-Black.otf";
    static constexpr float kHeaderFontSize = 60;
    static constexpr int kZInRootScene = 4;
    static constexpr int kZPages = 3;
    static constexpr int kZControls = 5;
    // While a page shows a popup the pages rise above the archive's own controls, so the popup
    // dims them and takes every tap before them.
    static constexpr int kZPagesUnderPopup = 6;
    static constexpr int kStartListenerPriority = 2;

    static Layer_Archive* create() { return createScreen<Layer_Archive>(); }

    void loadSpriteFrameCached() override;
    void removeSpriteFrameCached() override;
    void constructLayout() override;
    void onStageExit() override;

    void goToGamePlay(void* event);
    void onClickBackMenu(engine::Node* sender);
    void pageViewEvent(engine::PagedArea* sender, engine::PageEvent eventType);
    void onClickNextPageMenu(engine::Node* sender);
    void onClickPreviousPageMenu(engine::Node* sender);

    // Called by a page that has just added a popup to itself.
    void raisePagesUnder(Layer_Popup* popup);

    std::string typeName() const override { return "Layer_Archive"; }

    engine::PagedArea* pageView = nullptr;
    engine::ImageButton* nextPageButton = nullptr;
    engine::ImageButton* previousPageButton = nullptr;
    engine::ImageButton* backButton = nullptr;

  private:
    void showPageButtonsFor(int page);

    engine::EventBus::ListenerId startListener_ = 0;
};
