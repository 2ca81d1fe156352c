// Mouse-wheel scrolling through the stage's input step: the topmost list under the pointer
// scrolls a fixed distance per notch, clamped at its ends; outside any list, over a hidden one or
// without the handler installed, nothing moves.
#include <gtest/gtest.h>

#include "engine/core/stage.h"
#include "engine/widgets/list_area.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/wheel_scroll.h"
#include "widget_test_support.h"

using namespace engine;
using namespace engine::test;

namespace {

class WheelTest : public WidgetTest {
  protected:
    WheelTest() {
        installWheelScrolling();
        back = makeList(0);
        front = makeList(1);  // added later: drawn over `back` where they overlap
        front->setPosition(0, 300);
    }
    ~WheelTest() override { Stage::instance().setWheelHandler(nullptr); }

    // A 750x400 list at (0, 100) of ten 700x100 items: 600 to scroll.
    ListArea* makeList(int z) {
        ListArea* list = ListArea::create({750, 400});
        list->setPosition(0, 100);
        for (int i = 0; i < 10; ++i) list->append(Panel::create({700, 100}));
        scene->addChild(list, z);
        return list;
    }
    void wheel(Vec2 design, float notches) {
        Stage& stage = Stage::instance();
        stage.queueWheel(stage.designToView(design), notches);
        harness.advanceFrames(1);
    }

    ListArea* back = nullptr;
    ListArea* front = nullptr;
};

TEST_F(WheelTest, TheTopmostListUnderThePointerScrollsByNotches) {
    struct Case {
        Vec2 at;
        float notches;
        float back, front;  // offsets after the turn, the turns adding up
    };
    const Case cases[] = {
        {{375, 500}, -1, 0, kWheelNotchDistance},      // where both lie: the front one
        {{375, 500}, -2, 0, 3 * kWheelNotchDistance},  // towards the end
        {{375, 150}, -1, kWheelNotchDistance, 3 * kWheelNotchDistance},  // only the back one
        {{375, 150}, 3, 0, 3 * kWheelNotchDistance},   // back past its start: clamped
        {{375, 500}, -9, 0, 600},                      // past the end: clamped
        {{375, 1200}, -1, 0, 600},                     // over no list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.y << " " << c.notches);
        wheel(c.at, c.notches);
        EXPECT_FLOAT_EQ(back->scrollOffset(), c.back);
        EXPECT_FLOAT_EQ(front->scrollOffset(), c.front);
    }
}

TEST_F(WheelTest, HiddenListsAndAStageWithoutTheHandlerTakeNoTurn) {
    front->setVisible(false);
    wheel({375, 500}, -1);
    EXPECT_FLOAT_EQ(back->scrollOffset(), kWheelNotchDistance);
    EXPECT_FLOAT_EQ(front->scrollOffset(), 0);
    Stage::instance().setWheelHandler(nullptr);
    wheel({375, 500}, -1);
    EXPECT_FLOAT_EQ(back->scrollOffset(), kWheelNotchDistance);
}

}  // namespace
