// The message box drawn in the window: what the device hands it, the title and the wrapped
// message inside its panel (no title row for an empty title), the game held still under it, the
// button, Enter and Esc closing it, boxes waiting their turn, and the refusal when its fonts
// cannot be opened (so the system's box can stand in).
#include "engine/widgets/window_message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/stage_overlay.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/services/device.h"
#include "tests/engine/widgets/widget_test_support.h"

namespace engine::test {
namespace {

class WindowMessageBoxTest : public WidgetTest {
  protected:
    WindowMessageBoxTest() { box.setFonts({kFont, kFont}); }
    ~WindowMessageBoxTest() override {
        while (box.isShowing()) box.close();
    }

    // The texts of the box's labels, top to bottom.
    std::vector<const Label*> labels() const {
        std::vector<const Label*> found;
        if (box.contents() == nullptr) return found;
        for (const Node* child : box.contents()->children()) {
            if (const auto* label = dynamic_cast<const Label*>(child)) found.push_back(label);
        }
        std::sort(found.begin(), found.end(), [](const Label* a, const Label* b) {
            return a->position().y > b->position().y;
        });
        return found;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Label* label : labels()) out.push_back(label->text());
        return out;
    }
    Vec2 buttonMiddle() const {
        const Rect r = box.buttonRect();
        return {r.midX(), r.midY()};
    }

    WindowMessageBox& box = WindowMessageBox::instance();
};

TEST_F(WindowMessageBoxTest, TheDeviceDrawsItsBoxesInTheWindowWithTheirTitleAndMessage) {
    Device device;
    device.setWindow(reinterpret_cast<SDL_Window*>(&device));  // a window exists; never used
    device.setMessageBoxPresenter(
        [this](const std::string& message, const std::string& title) { return box.show(message, title); });
    device.showMessageBox("Username cannot be empty", "Warning");
    ASSERT_EQ(device.record().messageBoxes.size(), 1u);
    EXPECT_TRUE(device.record().messageBoxes[0].shown);
    EXPECT_TRUE(device.record().messageBoxes[0].inWindow);
    harness.advanceFrames(1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Warning", "Username cannot be empty", "OK"}));
}

TEST_F(WindowMessageBoxTest, AnEmptyTitleLeavesNoTitleAndALongMessageWrapsInsideThePanel) {
    ASSERT_TRUE(box.show("ストーリーを読み進めると追加されます。ストーリーを読み進めると追加されます。", ""));
    harness.advanceFrames(1);
    const std::vector<const Label*> shown = labels();
    ASSERT_EQ(shown.size(), 2u) << "the message and the button, no title";
    const Label* message = shown[0];
    EXPECT_TRUE(message->hasFont());
    EXPECT_GT(message->lineCount(), 1);
    // The panel is the second child (after the dim); every label lies within it.
    const Rect panel = box.contents()->children()[1]->boundingBox();
    for (const Label* label : shown) {
        const Rect r = label->boundingBox();
        EXPECT_GE(r.minX(), panel.minX());
        EXPECT_LE(r.maxX(), panel.maxX());
        EXPECT_GE(r.minY(), panel.minY());
        EXPECT_LE(r.maxY(), panel.maxY());
    }
}

TEST_F(WindowMessageBoxTest, TheGameStandsStillUnderTheBoxUntilItsButtonIsClicked) {
    listenBeneath();
    int ticks = 0;
    scene->every("tick", 0, [&](float) { ++ticks; });
    ASSERT_TRUE(box.show("ストーリーを読み進めると追加されます。", ""));
    harness.advanceFrames(2);
    const int ticksWhenShown = ticks;
    tap({60, 60});  // outside the button: nothing
    harness.advanceFrames(10);
    EXPECT_TRUE(box.isShowing());
    EXPECT_EQ(ticks, ticksWhenShown) << "the game's time stands still";
    EXPECT_TRUE(beneath.empty()) << "no touch reaches the game";

    down(buttonMiddle());
    up({60, 60});  // a press that slides off the button does not close it
    EXPECT_TRUE(box.isShowing());
    tap(buttonMiddle());
    EXPECT_FALSE(box.isShowing());
    harness.advanceFrames(3);
    EXPECT_GT(ticks, ticksWhenShown) << "the game goes on once it is closed";
    tap({60, 60});
    EXPECT_FALSE(beneath.empty());
}

TEST_F(WindowMessageBoxTest, EnterAndEscCloseItAndAWaitingBoxComesNext) {
    ASSERT_TRUE(box.show("There is not any actived story", ""));
    ASSERT_TRUE(box.show("Username cannot be empty", "Warning"));
    harness.advanceFrames(1);
    EXPECT_EQ(texts().front(), "There is not any actived story");
    harness.pressKey(Key::Left);  // other keys do nothing
    EXPECT_EQ(texts().front(), "There is not any actived story");
    harness.pressKey(Key::Enter);
    EXPECT_EQ(texts().front(), "Warning");
    harness.pressKey(Key::Escape);
    EXPECT_FALSE(box.isShowing());
}

// A white strip along the bottom of the view drawn over the scene, as a banner ad is.
class WhiteStrip : public StageOverlay {
  public:
    void draw(Canvas& canvas) override {
        Quad quad;
        quad.corners[0] = {0, 0};
        quad.corners[1] = {750, 0};
        quad.corners[2] = {750, 100};
        quad.corners[3] = {0, 100};
        quad.color = {255, 255, 255, 255};
        canvas.drawQuads(nullptr, &quad, 1);
    }
};

TEST_F(WindowMessageBoxTest, TheBoxDimsTheGameAndWhatIsDrawnOverItAlike) {
    scene->addChild(ColorLayer::create({255, 255, 255, 255}));
    WhiteStrip strip;
    ASSERT_TRUE(box.show("Username cannot be empty", "Warning"));
    harness.stage().addOverlay(&strip);  // attached after the box, still beneath it
    harness.advanceFrames(1);
    CapturedImage picture;
    ASSERT_TRUE(harness.capture(picture));
    harness.stage().removeOverlay(&strip);
    const auto red = [&](int x, int y) { return picture.rgba[(y * picture.width + x) * 4]; };
    EXPECT_LT(red(375, 20), 200) << "the scene is dimmed";
    EXPECT_LT(red(375, 1300), 200) << "the strip over the scene is dimmed too";
    EXPECT_EQ(red(375, 1300), red(375, 20));
}

TEST_F(WindowMessageBoxTest, ABoxWhoseFontCannotBeOpenedIsRefused) {
    box.setFonts({"no-such-font.ttf", "no-such-font.ttf"});
    EXPECT_FALSE(box.show("Username cannot be empty", "Warning"));
    EXPECT_FALSE(box.isShowing());
}

}  // namespace
}  // namespace engine::test
