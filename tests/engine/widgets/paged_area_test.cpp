// Paged areas: turning by swipe below and above the threshold and by call, the page-turned event
// (once per turn), turning one page on or back and by the wheel, showing a page at once, buttons
// on pages, and the page dots.
#include "engine/widgets/paged_area.h"

#include <gtest/gtest.h>

#include "engine/widgets/image_button.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_area.h"
#include "widget_test_support.h"

using namespace engine;
using namespace engine::test;

namespace {

// A 600x800 paged area at (75, 200) with three pages; swipes run across its middle (y 600).
class PagedTest : public WidgetTest {
  protected:
    // Pages are added with no size of their own. The handler checks sender and kind on every
    // event, so each test built on this fixture also fails on a wrong one.
    PagedTest() {
        pages = PagedArea::create({600, 800});
        pages->setPosition(75, 200);
        for (int i = 0; i < 3; ++i) pages->addPage(Panel::create());
        pages->onPageEvent([this](PagedArea* sender, PageEvent event) {
            EXPECT_EQ(sender, pages);
            EXPECT_EQ(event, PageEvent::Turned);
            // The page is read inside the handler, so the recorded number also proves that the
            // current page was already updated when the event fired.
            turned.push_back(sender->currentPage());
        });
        scene->addChild(pages);
    }
    // A negative dx moves the finger left, towards the next page. The area spans x 75 to 675, so a
    // dx of -300 still ends inside it, at 100.
    void swipe(float dx) { harness.drag({400, 600}, {400 + dx, 600}, 0.25); }

    PagedArea* pages = nullptr;
    std::vector<int> turned;  // current page at each event
};

// The panels were created without a size, so the 600x800 comes from the paged area. Page i starts
// at x = 600 * i, and three pages give the inner width of 1800.
TEST_F(PagedTest, PagesTakeTheViewSizeSideBySide) {
    EXPECT_EQ(pages->pageCount(), 3);
    EXPECT_EQ(pages->currentPage(), 0);
    EXPECT_EQ(pages->page(1)->contentSize(), Size(600, 800));
    EXPECT_EQ(pages->page(1)->position(), Vec2(600, 0));
    EXPECT_EQ(pages->page(2)->position(), Vec2(1200, 0));
    EXPECT_EQ(pages->innerSize(), Size(1800, 800));
    EXPECT_EQ(pages->turnThreshold(), 150);
}

// One swipe from the middle page; page is where the area must rest afterwards.
struct SwipeCase {
    const char* name;
    float dx;
    int page;
};

// PagedTest already brings the gtest base class, so only the parameter interface is mixed in;
// TestWithParam would bring in a second one.
class SwipeTest : public PagedTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, SwipeTurnsOnlyPastTheThreshold) {
    // Starting on the middle page leaves a neighbour on both sides, and showPage adds no event of
    // its own to the count.
    pages->showPage(1);
    swipe(GetParam().dx);
    EXPECT_EQ(pages->currentPage(), 1) << "the page changes when the turn ends";
    harness.advanceSeconds(pages->turnSeconds());
    EXPECT_EQ(pages->currentPage(), GetParam().page);
    EXPECT_EQ(pages->scrollOffset(), 600.0f * GetParam().page);
    // A swipe that falls short also reports once, with the unchanged page: dx -120 glides back to
    // page 1 and records {1}.
    EXPECT_EQ(turned, std::vector<int>{GetParam().page});
    harness.advanceSeconds(1);
    EXPECT_EQ(turned.size(), 1u) << "one event per turn";
}

// Two cases lie beyond the threshold of 150 and two below it, one in each direction.
INSTANTIATE_TEST_SUITE_P(Swipes, SwipeTest,
                         ::testing::Values(SwipeCase{"LeftPastThreshold", -200, 2},
                                           SwipeCase{"RightPastThreshold", 200, 0},
                                           SwipeCase{"LeftShort", -120, 1},
                                           SwipeCase{"RightShort", 100, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The swipe is twice the threshold, but the largest offset is 1800 - 600 = 1200, so the area
// settles back there.
TEST_F(PagedTest, SwipingPastTheLastPageStaysThere) {
    pages->showPage(2);
    swipe(-300);
    harness.advanceSeconds(1);
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(pages->scrollOffset(), 1200);
}

TEST_F(PagedTest, TurnByCallGlidesThenReportsOnce) {
    pages->turnToPage(2);
    // The turn takes 18 frames, so after 17 neither the event nor the page number may have
    // changed.
    harness.advanceFrames(17);
    EXPECT_TRUE(turned.empty());
    EXPECT_EQ(pages->currentPage(), 0);
    harness.advanceFrames(1);  // 0.3 s
    EXPECT_EQ(turned, std::vector<int>{2});
    EXPECT_EQ(pages->scrollOffset(), 1200);
    pages->turnToPage(2);  // already there: the turn ends at once
    // No frame is advanced between the call and this check, so the event has to come from within
    // turnToPage. The parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(turned, (std::vector<int>{2, 2}));
    pages->turnToPage(7);  // clamped to the last page
    EXPECT_EQ(turned.size(), 3u);
}

// turnBy and the wheel turn one page from the page shown, never past an end nor during a turn.
TEST_F(PagedTest, TurnByAndTheWheelTurnOnePageAtATime) {
    // The result tells whether a turn began. A refused call is not queued, which is why only page
    // 1 is recorded below.
    EXPECT_FALSE(pages->turnBy(-1)) << "no page before the first";
    EXPECT_TRUE(pages->turnBy(1));
    EXPECT_FALSE(pages->turnBy(1)) << "a turn is under way";
    harness.advanceSeconds(pages->turnSeconds() + 0.05);
    EXPECT_EQ(turned, std::vector<int>{1});

    const Vec2 inside{400, 600};
    harness.turnWheel(inside, -1);  // towards the player: the next page
    harness.turnWheel(inside, -1);  // during that turn: nothing more
    harness.advanceSeconds(pages->turnSeconds() + 0.05);
    EXPECT_EQ(turned, (std::vector<int>{1, 2}));
    harness.turnWheel(inside, -1);  // past the last page: stays
    harness.advanceSeconds(0.5);
    EXPECT_EQ(pages->currentPage(), 2);
    harness.turnWheel(inside, 1);  // away from the player: back
    harness.turnWheel({10, 10}, 1);  // outside the pages: not theirs
    harness.advanceSeconds(pages->turnSeconds() + 0.05);
    EXPECT_EQ(turned, (std::vector<int>{1, 2, 1}));
}

TEST_F(PagedTest, ShowPageIsImmediateAndSilent) {
    pages->showPage(2);
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(pages->scrollOffset(), 1200);
    EXPECT_EQ(pages->dots()->selected(), 2);
    // Time passes here to catch an event that would arrive late.
    harness.advanceSeconds(1);
    EXPECT_TRUE(turned.empty());
}

// Unlike a short swipe, which reports the page it returns to, a touch that never drags must not
// report at all.
TEST_F(PagedTest, TapOnAPageAtRestTurnsNothing) {
    tap({400, 600});
    harness.advanceSeconds(1);
    EXPECT_TRUE(turned.empty());
}

// Which page the area settles on is left open. What must hold is one event for the interrupted
// turn and the drag together, and an offset exactly on a page.
TEST_F(PagedTest, GrabbingAPageMidTurnStillEndsInOneEvent) {
    pages->turnToPage(1);
    harness.advanceFrames(6);
    harness.drag({400, 600}, {380, 600}, 0.1);  // a short drag that stops the glide half-way
    harness.advanceSeconds(1);
    EXPECT_EQ(turned.size(), 1u);
    EXPECT_EQ(pages->scrollOffset(), 600.0f * pages->currentPage());
}

TEST_F(PagedTest, SwipeStartingOnAButtonTurnsThePageWithoutClicking) {
    addSolidFrame("btn_main_01.png", 200, 200, 0xFF8800FF);
    int clicks = 0;
    auto* button = ImageButton::create("btn_main_01.png");
    button->setPosition(325, 400);  // page centre: (400, 600) on screen
    button->onClick([&](Node*) { ++clicks; });
    pages->page(0)->addChild(button);
    tap({400, 600});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(turned.empty());
    // The swipe starts at the point just tapped, on the button, so the press must be given up once
    // the drag takes over.
    swipe(-250);
    harness.advanceSeconds(0.5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(turned, std::vector<int>{1});
}

TEST_F(PagedTest, NestedVerticalAreaKeepsVerticalDragsAndGivesUpSwipes) {
    ScrollArea* text = ScrollArea::create({600, 400});  // page space y 200..600: screen 400..800
    text->setPosition(0, 200);
    text->setInnerSize({600, 1000});
    pages->page(0)->addChild(text);
    harness.drag({400, 500}, {400, 700}, 0.3);
    harness.advanceSeconds(1);
    // The finger travels 200, but the content starts to follow only after a small slop, hence the
    // lower bound.
    EXPECT_GT(text->scrollOffset(), 150);
    EXPECT_EQ(pages->scrollOffset(), 0);
    EXPECT_TRUE(turned.empty());
    // Read after a second of rest, since any remaining coasting would break the exact comparison
    // at the end.
    const float kept = text->scrollOffset();
    // This drag starts inside the text area, so the page turns only if the nested area lets a
    // sideways drag go.
    harness.drag({500, 600}, {250, 600}, 0.25);
    harness.advanceSeconds(1);
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(text->scrollOffset(), kept) << "the swipe did not scroll the text";
}

TEST_F(PagedTest, DotsFollowTheCurrentPageAndTheirSettings) {
    PageDots* dots = pages->dots();
    EXPECT_FALSE(pages->dotsVisible());
    pages->setDotsVisible(true);
    pages->setDotGap(0.5f);
    pages->setDotScale(0.8f);
    pages->setDotColor({255, 255, 255, 255});
    pages->setSelectedDotColor({255, 0, 78});
    EXPECT_EQ(dots->count(), 3);
    EXPECT_EQ(dots->selected(), 0);
    EXPECT_EQ(dots->position(), Vec2(300, 80)) << "centred, a tenth of the height up";
    pages->setDotsOffset({0, -50});
    EXPECT_EQ(dots->position(), Vec2(300, 30));
    // The scale applies to the dots but not to the gap: the row is three scaled diameters plus two
    // gaps of 0.5.
    const float d = PageDots::kDiameter * 0.8f;
    EXPECT_FLOAT_EQ(dots->contentSize().width, 3 * d + 2 * 0.5f);
    EXPECT_FLOAT_EQ(dots->dotCenter(1).x - dots->dotCenter(0).x, d + 0.5f);
    // Centres are measured from the middle of the row, so the second of three dots lies at 0.
    EXPECT_FLOAT_EQ(dots->dotCenter(1).x, 0);
    pages->turnToPage(1);
    harness.advanceSeconds(0.3);
    EXPECT_EQ(dots->selected(), 1);
    pages->addPage(Panel::create());
    EXPECT_EQ(dots->count(), 4);
    // The dots outlive the pages, so the same pointer is still read below. With no pages left the
    // current page is -1, which is not a valid index.
    pages->removeAllPages();
    EXPECT_EQ(dots->count(), 0);
    EXPECT_EQ(pages->currentPage(), -1);
}

}  // namespace
