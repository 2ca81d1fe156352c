// Headless pictures of the archive's five pages, its popup for a chapter not reached yet and
// the popup with three buttons over the title, inside the phone frame, written to
// <build>/screens-shots/ for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/widgets/image_button.h"
#include "game/app/GameScene.h"
#include "game/screens/Layer_Archive.h"
#include "game/screens/Layer_Popup.h"
#include "game/screens/Layer_Top.h"
#include "game/screens/Layout_Archive.h"
#include "screen_shots.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

const std::string kShots = std::string(HB_BUILD_DIR) + "/screens-shots";

class ArchiveShots : public ScreensTest {
  protected:
    // The base SetUp must run first, since the scene is built on the harness it prepares. A failed
    // assertion here keeps the test body from running, so the body can use scene_ without checking
    // it.
    void SetUp() override {
        ScreensTest::SetUp();
        scene_ = screen_shots::rootSceneWithoutFirstScreen(harness());
        ASSERT_NE(scene_, nullptr);
    }
    void shoot(const std::string& name) { screen_shots::writeShot(harness(), kShots, name); }
    engine::Node* scene_ = nullptr;
};

TEST_F(ArchiveShots, FivePagesAndThePopups) {
    // With 3 as the highest chapter reached, chapter 6 counts as unread, so its button further
    // down answers with the popup instead of starting the story.
    GameController::getInstance().setMaxSceneInMainStory(3);
    auto* archive = Layer_Archive::create();
    ASSERT_NE(archive, nullptr);
    scene_->addChild(archive, Layer_Archive::kZInRootScene);
    harness().advanceSeconds(1.2);
    // Page 0 is pictured as it opened. Each later round turns one page first and waits 0.6 seconds
    // for the turn to end, so five pictures need four turns.
    for (int page = 0; page < 5; ++page) {
        if (page > 0) {
            archive->onClickNextPageMenu(nullptr);
            harness().advanceSeconds(0.6);
        }
        shoot("archive_page_" + std::to_string(page));
    }
    // The loop ends on page 4, so the first page, which holds the main chapters, has to be brought
    // back before its button is used.
    archive->pageView->showPage(0);
    harness().advanceFrames(1);
    auto* main = dynamic_cast<Layout_Archive*>(archive->pageView->page(0));
    ASSERT_NE(main, nullptr);
    for (engine::Node* child : main->children()) {
        if (auto* button = dynamic_cast<engine::ImageButton*>(child); button && button->tag() == 6) {
            main->onClickArchiveMenu(button);
        }
    }
    harness().advanceSeconds(1.2);
    shoot("archive_popup_not_read");
    // The archive leaves the scene before the title is added, so the last picture shows the popup
    // over the title alone.
    archive->removeFromParent();

    auto* top = Layer_Top::create();
    scene_->addChild(top, Layer_Top::kZInRootScene);
    auto noop = [](engine::Node*) {};
    top->addChild(Layer_Popup::create(false, "確認",
                                      "このまま進めると、\n今の進み具合は上書きされます。",
                                      "はい", "いいえ", "あとで", noop, noop, noop),
                  7);
    harness().advanceSeconds(1.2);
    shoot("popup_three_buttons");
}

}  // namespace
}  // namespace screens_test
