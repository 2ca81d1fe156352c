// Scroll and list areas: item order and gaps, inner size, timed glides to the bottom (frame-exact),
// dragging within and past the ends, inertia, swallowing, clipping and buttons inside a list.
#include <gtest/gtest.h>

#include "engine/widgets/image_button.h"
#include "engine/widgets/list_area.h"
#include "engine/widgets/panel.h"
#include "widget_test_support.h"

using namespace engine;
using namespace engine::test;

namespace {

class ListTest : public WidgetTest {
  protected:
    // A 750x400 list at (0, 100) holding ten items of 700x100: inner height 1000, 600 to scroll.
    ListTest() {
        list = ListArea::create({750, 400});
        list->setPosition(0, 100);
        for (int i = 0; i < 10; ++i) {
            Panel* item = Panel::create({700, 100});
            item->setTag(i);
            list->append(item);
        }
        scene->addChild(list);
    }
    ListArea* list = nullptr;
};

TEST_F(WidgetTest, ListStacksItemsTopDownInOrderWithTheGap) {
    ListArea* list = ListArea::create({750, 400});
    list->setItemGap(10);
    const float heights[] = {100, 50, 200};
    for (float h : heights) list->append(Panel::create({700, h}));
    scene->addChild(list);
    list->refreshLayout();
    EXPECT_EQ(list->innerSize(), Size(750, 400)) << "a short list keeps the view's height";
    EXPECT_EQ(list->item(0)->position(), Vec2(25, 300));
    EXPECT_EQ(list->item(1)->position(), Vec2(25, 240));
    EXPECT_EQ(list->item(2)->position(), Vec2(25, 30));
    EXPECT_EQ(list->maxScrollOffset(), 0);

    // An item grown after it was appended is picked up by a forced layout.
    list->item(0)->setContentSize({700, 300});
    list->refreshLayout();
    EXPECT_EQ(list->innerSize(), Size(750, 570));
    EXPECT_EQ(list->item(0)->position(), Vec2(25, 270));
    EXPECT_EQ(list->item(2)->position(), Vec2(25, 0));
    // Anchored items are placed by their anchor.
    Panel* centred = Panel::create({100, 40});
    centred->setAnchorPoint({0.5f, 0.5f});
    list->append(centred);
    EXPECT_EQ(list->innerSize().height, 620);  // measuring lays out first
    EXPECT_EQ(centred->position(), Vec2(375, 20));
    // A narrower view centres the items again.
    list->setContentSize({710, 400});
    EXPECT_EQ(list->item(0)->position(), Vec2(5, 320));
}

TEST_F(ListTest, OpensAtTheTopAndShowsTheBottomAtOnce) {
    EXPECT_EQ(list->innerSize(), Size(750, 1000));
    EXPECT_EQ(list->scrollOffset(), 0);
    EXPECT_EQ(list->content()->position(), Vec2(0, -600)) << "inner top on the view's top";
    list->showEnd();
    EXPECT_EQ(list->scrollOffset(), 600);
    EXPECT_EQ(list->content()->position(), Vec2(0, 0));
    // Appending keeps the top edge where it is.
    list->append(Panel::create({700, 100}));
    EXPECT_EQ(list->scrollOffset(), 600);
    EXPECT_EQ(list->maxScrollOffset(), 700);
}

// Items put in front keep what is in view where it is on screen, gaps included.
TEST_F(ListTest, PrependingKeepsTheItemsInViewInPlace) {
    list->setItemGap(10);  // inner 1090, 690 to scroll
    list->setScrollOffset(300);
    const Vec2 shown = list->item(5)->toWorld({0, 0});
    list->prepend({Panel::create({700, 100}), nullptr, Panel::create({700, 40})});
    ASSERT_EQ(list->itemCount(), 12u);
    EXPECT_EQ(list->item(2)->tag(), 0) << "the old first item after the new ones";
    EXPECT_EQ(list->scrollOffset(), 300 + 110 + 50);
    EXPECT_EQ(list->item(7)->toWorld({0, 0}), shown);
    list->prepend({});
    EXPECT_EQ(list->scrollOffset(), 460);
    // Into an empty list: no gap after the last item, the view at the top.
    ListArea* empty = ListArea::create({750, 400});
    empty->setItemGap(10);
    empty->prepend({Panel::create({700, 500}), Panel::create({700, 100})});
    EXPECT_EQ(empty->innerSize().height, 610);
    EXPECT_EQ(empty->scrollOffset(), 0);
}

struct GlideCase {
    bool easeOut;
    float atHalfTime;
};

class GlideTest : public ListTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(GlideTest, GlideToTheBottomLandsOnTheFrameItsTimeIsUp) {
    list->glideToEnd(0.3, GetParam().easeOut);
    harness.advanceFrames(9);
    EXPECT_NEAR(list->scrollOffset(), GetParam().atHalfTime, 0.01);
    harness.advanceFrames(8);  // 17 frames: not yet there
    EXPECT_LT(list->scrollOffset(), 600);
    EXPECT_TRUE(list->isMoving());
    harness.advanceFrames(1);  // 18 frames = 0.3 s
    EXPECT_EQ(list->scrollOffset(), 600);
    EXPECT_FALSE(list->isMoving());
    harness.advanceFrames(5);
    EXPECT_EQ(list->scrollOffset(), 600);
}

INSTANTIATE_TEST_SUITE_P(Easing, GlideTest,
                         ::testing::Values(GlideCase{false, 300}, GlideCase{true, 525}),
                         [](const auto& info) { return info.param.easeOut ? "EaseOut" : "Even"; });

TEST_F(ListTest, GlideOfNoTimeIsImmediate) {
    list->glideToEnd(0, false);
    EXPECT_EQ(list->scrollOffset(), 600);
    EXPECT_FALSE(list->isMoving());
}

TEST_F(ListTest, DraggingScrollsAndPastTheEndsBouncesBack) {
    // Finger up by 200, resting before it lifts: the content follows (less the slop), no coasting.
    down({375, 200});
    for (int y = 210; y <= 400; y += 10) move({375, static_cast<float>(y)});
    move({375, 400}, 20);
    up({375, 400}, 60);
    const float dragged = list->scrollOffset();
    EXPECT_NEAR(dragged, 200 - ScrollArea::kDragSlop, 10);
    EXPECT_FALSE(list->isMoving());

    // Far past the bottom end: rubber band while dragging, back to the end after the release.
    down({375, 150});
    for (int y = 200; y <= 1300; y += 50) move({375, static_cast<float>(y)});
    const float stretched = list->scrollOffset();
    EXPECT_GT(stretched, 600);
    EXPECT_LT(stretched, dragged + 1100) << "past the end the content moves less than the finger";
    move({375, 1300}, 20);
    up({375, 1300});
    harness.advanceSeconds(0.3);
    EXPECT_EQ(list->scrollOffset(), 600);

    // Past the top, released while moving fast: coasts on, then bounces back to the top.
    harness.drag({375, 480}, {375, 110}, 0.1);
    harness.drag({375, 480}, {375, 110}, 0.1);
    harness.advanceSeconds(2);
    EXPECT_EQ(list->scrollOffset(), 0);
    EXPECT_FALSE(list->isMoving());
}

TEST_F(ListTest, WithoutBounceTheOffsetStaysWithinTheEnds) {
    list->setBounces(false);
    harness.drag({375, 450}, {375, 120}, 0.2);  // finger down at the top: would go negative
    EXPECT_EQ(list->scrollOffset(), 0);
    list->showEnd();
    harness.drag({375, 120}, {375, 1300}, 0.1);
    EXPECT_EQ(list->scrollOffset(), 600);
}

TEST_F(ListTest, AFlickCoastsAfterTheReleaseAndStopsWithinTheEnds) {
    harness.drag({375, 120}, {375, 320}, 0.1);
    const float released = list->scrollOffset();
    harness.advanceFrames(10);
    EXPECT_GT(list->scrollOffset(), released + 20);
    harness.advanceSeconds(4);
    EXPECT_FALSE(list->isMoving());
    EXPECT_GE(list->scrollOffset(), 0);
    EXPECT_LE(list->scrollOffset(), 600);
}

TEST_F(ListTest, SwallowingIsTheAreasChoice) {
    listenBeneath();
    harness.drag({375, 200}, {375, 300}, 0.1);
    EXPECT_TRUE(beneath.empty());
    list->setSwallowsTouches(false);
    harness.drag({375, 200}, {375, 300}, 0.1);
    ASSERT_FALSE(beneath.empty());
    EXPECT_EQ(beneath.front(), "began");
    EXPECT_EQ(beneath.back(), "ended");
    EXPECT_GT(list->scrollOffset(), 100) << "both the list and the handler beneath had it";
    beneath.clear();
    tap({375, 50});  // below the list
    EXPECT_EQ(beneath.size(), 2u);
}

TEST_F(WidgetTest, ButtonInAListClicksOnATapAndGivesWayToADrag) {
    addSolidFrame("row.png", 700, 100, 0xFFFFFFFF);
    ListArea* list = ListArea::create({750, 400});
    list->setPosition(0, 100);
    int clicks = 0;
    ImageButton* first = nullptr;
    for (int i = 0; i < 10; ++i) {
        Panel* row = Panel::create({700, 100});
        ImageButton* b = ImageButton::create("row.png");
        b->setPosition(350, 50);
        b->onClick([&](Node*) { ++clicks; });
        row->addChild(b);
        list->append(row);
        if (i == 0) first = b;
    }
    scene->addChild(list);
    tap({375, 450});  // on the first row
    EXPECT_EQ(clicks, 1);
    harness.drag({375, 450}, {375, 650}, 0.3);  // ends outside the list, still scrolls it
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(first->isPressed());
    EXPECT_GT(list->scrollOffset(), 150);
    // Rows scrolled out of the view cannot be tapped where they would be.
    list->showEnd();
    tap({375, 150});  // the last row sits here; the rows above the view are clipped away
    EXPECT_EQ(clicks, 2);
    list->showStart();
    Node* hidden = list->item(9);
    EXPECT_LT(hidden->toWorld({0, 100}).y, 100) << "the last row lies below the view";
    tap(hidden->toWorld({350, 50}));
    EXPECT_EQ(clicks, 2);
}

}  // namespace

namespace {

// The mouse wheel: a notch away from the player scrolls towards the start, one towards the
// player towards the end, gliding 120 a notch and clamped at the ends; a turn outside the list,
// over a list with nothing to scroll or over a swallowing layer above the list changes nothing;
// a button inside the list does not stop it.
TEST_F(ListTest, TheMouseWheelScrollsTheListUnderThePointer) {
    const Vec2 inside{375, 300};
    const double glide = ScrollArea::kWheelGlideSeconds + 0.05;  // whole frames past the glide
    harness.turnWheel(inside, -2);
    harness.turnWheel(inside, -1);  // a notch during the glide adds to where it was heading
    harness.advanceSeconds(glide);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 360);
    harness.turnWheel(inside, 1);
    harness.advanceSeconds(glide);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 240);
    harness.turnWheel(inside, -10);
    harness.advanceSeconds(glide);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 600);
    harness.turnWheel(inside, 0.5f);  // a smooth wheel's half notch
    harness.advanceSeconds(glide);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 540);

    harness.turnWheel({375, 50}, 3);  // below the list
    harness.advanceSeconds(glide);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 540);

    addSolidFrame("wheel_button", 200, 80, 0xff0000ff);
    ImageButton* button = ImageButton::create("wheel_button");
    ASSERT_NE(button, nullptr);
    Node* first = list->item(0);
    button->setPosition(350, 50);
    first->addChild(button);
    list->showStart();
    harness.advanceFrames(1);
    harness.turnWheel(button->toWorld({100, 40}), -1);
    harness.advanceSeconds(glide);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 120) << "the button leaves the wheel to the list";

    // A layer above the list that swallows every touch keeps the wheel from it.
    Node* dialog = Node::create();
    dialog->setContentSize({750, 1334});
    scene->addChild(dialog, 10);
    TouchHandler* swallow = TouchHandler::create();
    swallow->setSwallows(true);
    swallow->began = [](Touch&) { return true; };
    harness.stage().touches().attach(swallow, dialog);
    harness.turnWheel(inside, -1);
    harness.advanceSeconds(glide);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 120);
    dialog->removeFromParent();

    ListArea* shortList = ListArea::create({750, 400});
    shortList->append(Panel::create({700, 100}));
    shortList->setPosition(0, 600);
    scene->addChild(shortList);
    harness.turnWheel({375, 800}, -1);
    harness.advanceSeconds(glide);
    EXPECT_FLOAT_EQ(shortList->scrollOffset(), 0);
}

}  // namespace
