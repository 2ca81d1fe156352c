// The popup dialog: its layout with none to three buttons (and the rules that hide them), both
// placements, the zoom and the dim, the button call-backs, and the touches it swallows.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/panel.h"
#include "game/screens/Layer_Popup.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

using Callback = Layer_Popup::ButtonCallback;

// Fixture around one popup at a time: open() builds it and steps the harness one frame, and the
// tests then read its nodes through the accessors. Time moves only through the harness, so a test
// decides how far the zoom has come before it looks.
class PopupTest : public ScreensTest {
  protected:
    // Both lists are padded to three, so a test names only the buttons it cares about: {"A"}
    // becomes "A", "", "". They are taken by value, which leaves the constant case table untouched
    // by the resizing.
    Layer_Popup* open(bool insidePanel, const std::string& message, std::vector<std::string> titles,
                      std::vector<Callback> callbacks, engine::Node* parent = nullptr) {
        titles.resize(3);
        callbacks.resize(3);
        auto* popup = Layer_Popup::create(insidePanel, "確認", message, titles[0], titles[1],
                                          titles[2], callbacks[0], callbacks[1], callbacks[2]);
        EXPECT_NE(popup, nullptr);
        // EXPECT_NE does not end the function, so a failed creation has to be guarded here; the
        // caller then gets the null back.
        if (popup) (parent ? parent : root())->addChild(popup, 7);
        // Kept to a single frame because ZoomsInAndDims needs to see the popup while it is still
        // small and the dim still faint.
        harness().advanceFrames(1);
        return popup;
    }
    // The call-back holds the raw pointer, so the vector must outlive the popup. Storing the
    // sender lets one vector show both how often the button fired and what it passed.
    static Callback counting(std::vector<engine::Node*>* senders) {
        return [senders](engine::Node* sender) { senders->push_back(sender); };
    }
};

float left(const engine::Node* n) {
    return n->position().x - n->contentSize().width / 2;
}
float right(const engine::Node* n) {
    return n->position().x + n->contentSize().width / 2;
}

TEST_F(PopupTest, ShowsOnlyTheButtonsWithATitleAndACallBackInOrder) {
    std::vector<engine::Node*> senders;
    const Callback cb = counting(&senders);
    struct Case {
        const char* what;
        std::vector<std::string> titles;
        std::vector<Callback> callbacks;
        int shown;
    };
    // The buttons fill up from the first, and each needs both its title and its call-back. A gap
    // hides what follows it: "A", "", "C" with three call-backs shows 1 button, not 2.
    const std::vector<Case> cases = {
        {"no titles (the archive's popup)", {}, {}, 0},
        {"titles without call-backs", {"A", "B", "C"}, {}, 0},
        {"a first title without its call-back", {"A", "B"}, {nullptr, cb}, 0},
        {"one", {"A"}, {cb}, 1},
        {"a second call-back without its title", {"A", ""}, {cb, cb}, 1},
        {"two", {"A", "B"}, {cb, cb}, 2},
        {"a third without the second", {"A", "", "C"}, {cb, cb, cb}, 1},
        {"three", {"A", "B", "C"}, {cb, cb, cb}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layer_Popup* popup = open(false, "本文", c.titles, c.callbacks);
        const engine::ImageButton* buttons[] = {popup->firstButton(), popup->secondButton(),
                                                popup->thirdButton()};
        // With shown = 1, index 0 must exist and indices 1 and 2 must be null, so the order is
        // checked along with the count.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i] != nullptr, i < c.shown) << i;
        popup->removeFromParent();
    }
}

// The panel is the demo's 600 x 640 plate, the small buttons 176 x 128: the buttons' centre line
// is 64 + 40 = 104 above the plate's bottom.
TEST_F(PopupTest, LaysOutTheMessageAndTheButtonsByTheirCount) {
    std::vector<engine::Node*> senders;
    const Callback cb = counting(&senders);
    // The positions below are worked out from these two picture sizes. Asserting them first makes
    // changed art fail here instead of as a row of puzzling offsets.
    ASSERT_EQ(frameSize("bg_popup_large.png"), engine::Size(600, 640));
    ASSERT_EQ(frameSize("btn_blue_small.png"), engine::Size(176, 128));

    Layer_Popup* none = open(false, "本文", {}, {});
    const engine::Size p = none->panel()->contentSize();
    // Without buttons the message sits at the plate's middle, 600 / 2 and 640 / 2.
    EXPECT_EQ(none->messageLabel()->position(), engine::Vec2(300, 320));
    const engine::Label* title = none->titleLabel();
    // Positions are node centres, so half the label's height is taken off to put its top edge 50
    // below the plate's top.
    EXPECT_FLOAT_EQ(title->position().y, 640 - title->contentSize().height / 2 - 50);
    EXPECT_FLOAT_EQ(title->position().x, 300);
    const engine::Node* close = none->closeButton();
    // The close button sits on the plate's top right corner from outside: right edges flush, its
    // bottom edge on the plate's top edge.
    EXPECT_FLOAT_EQ(right(close), p.width);
    EXPECT_FLOAT_EQ(close->position().y - close->contentSize().height / 2, p.height);
    none->removeFromParent();

    Layer_Popup* one = open(false, "本文", {"はい"}, {cb});
    EXPECT_EQ(one->firstButton()->position(), engine::Vec2(300, 104));
    const engine::Label* message = one->messageLabel();
    // The button's top edge is at 104 + 64 = 168; the message's bottom edge lies 30 above it, at
    // 198, however tall the text is.
    EXPECT_FLOAT_EQ(message->position().y, 104 + 64 + message->contentSize().height / 2 + 30);
    EXPECT_EQ(one->firstButton()->titleText(), "はい");
    one->removeFromParent();

    Layer_Popup* two = open(false, "本文", {"はい", "いいえ"}, {cb, cb});
    // The first button is the right one. The centres are at 408 and 192, so the inner edges, 320
    // and 280, leave 40 between the buttons.
    EXPECT_EQ(two->firstButton()->position(), engine::Vec2(300 + 88 + 20, 104));
    EXPECT_EQ(two->secondButton()->position(), engine::Vec2(300 - 88 - 20, 104));
    two->removeFromParent();

    // Blue in the middle, yellow on the right, gray on the left, 20 apart.
    Layer_Popup* three = open(false, "本文", {"A", "B", "C"}, {cb, cb, cb});
    const engine::ImageButton* first = three->firstButton();
    const engine::ImageButton* second = three->secondButton();
    const engine::ImageButton* third = three->thirdButton();
    EXPECT_EQ(second->position(), engine::Vec2(300, 104));
    EXPECT_EQ(second->normalImage(), "btn_blue_small.png");
    EXPECT_EQ(first->normalImage(), "btn_yellow_small.png");
    EXPECT_EQ(third->normalImage(), "btn_gray_small.png");
    // A gap of 20 puts the centres 176 + 20 = 196 apart, at 104, 300 and 496. The outer edges are
    // then 16 and 584, still on the 600 wide plate.
    EXPECT_FLOAT_EQ(left(first) - right(second), 20);
    EXPECT_FLOAT_EQ(left(second) - right(third), 20);
    EXPECT_FLOAT_EQ(first->position().y, 104);
    EXPECT_FLOAT_EQ(third->position().y, 104);
}

TEST_F(PopupTest, ALongMessageWrapsWithinThePanelLessSixty) {
    // Forty letters without a break followed by Japanese text without spaces: wrapping at spaces
    // alone would not be enough to keep every line within 600 - 60 = 540.
    Layer_Popup* popup = open(false, std::string(40, 'W') + " " + "まだ読んでいないストーリーがたくさんあります。", {}, {});
    const engine::Label* message = popup->messageLabel();
    EXPECT_EQ(message->widthLimit(), 540);
    EXPECT_GT(message->lineCount(), 1);
    EXPECT_LE(message->contentSize().width, 540);
    EXPECT_EQ(message->alignment(), engine::TextAlign::Center);
}

// Inside a panel the popup works in the panel's space, whose origin is the phone screen's corner.
TEST_F(PopupTest, PlacesItselfOverTheViewOrInsideAPanel) {
    Layer_Popup* full = open(false, "本文", {}, {});
    EXPECT_EQ(full->panel()->position(),
              (engine::Vec2{full->screenOrigin.x + full->screenSize.width / 2,
                            full->screenOrigin.y + full->screenSize.height / 2}));
    EXPECT_EQ(full->dimmer()->position(), engine::Vec2(0, 0));
    EXPECT_EQ(full->dimmer()->contentSize(), engine::Size(750, 1334));
    full->removeFromParent();

    // The page has the phone screen's size and corner, so the popup's middle inside it is 690 / 2
    // = 345 and 1226 / 2 = 613.
    auto* page = engine::Panel::create({690, 1226});
    page->setPosition(30, 54);
    root()->addChild(page);
    Layer_Popup* inside = open(true, "本文", {}, {}, page);
    EXPECT_EQ(inside->panel()->position(), engine::Vec2(345, 613));
    EXPECT_EQ(inside->dimmer()->position(), engine::Vec2(0, 0));
    EXPECT_EQ(inside->dimmer()->contentSize(), engine::Size(690, 1226));
    // (300, 320) is the plate's own centre, which the zoom leaves in place, so the check holds
    // although the plate is still small. In the world it is 30 + 345 = 375 and 54 + 613 = 667, the
    // middle of the 750 x 1334 view.
    EXPECT_EQ(inside->panel()->toWorld({300, 320}), engine::Vec2(375, 667));
}

TEST_F(PopupTest, ZoomsInAndDims) {
    Layer_Popup* popup = open(false, "本文", {}, {});
    // One frame of the zoom has already run in open(), so the start can only be bounded, not
    // compared with an exact value.
    EXPECT_LT(popup->panel()->scaleX(), 0.2f);
    EXPECT_LT(popup->dimmer()->opacity(), 40);
    EXPECT_EQ(popup->dimmer()->color(), (engine::Color3{40, 40, 40}));
    harness().advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(popup->panel()->scaleX(), 1.0f);
    EXPECT_EQ(popup->dimmer()->opacity(), 180);
    // The close button's entrance: 1.1 at 0.8 s, back to 1.0 by 1.0 s.
    harness().advanceSeconds(0.5);
    // The tolerance is there because frame steps need not land exactly on the peak of the bounce.
    EXPECT_NEAR(popup->closeButton()->scaleX(), 1.1f, 0.01f);
    harness().advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(popup->closeButton()->scaleX(), 1.0f);
}

TEST_F(PopupTest, EachButtonCallsItsCallBackWithThePopupAndCloses) {
    // Values 0 to 2 press the titled buttons. 3 presses the close button, which equals no
    // call-back index, so all three lists must stay empty while the popup still closes.
    for (int pressed = 0; pressed < 4; ++pressed) {
        SCOPED_TRACE(pressed);
        std::vector<engine::Node*> calls[3];
        Layer_Popup* popup = open(false, "本文", {"A", "B", "C"},
                                  {counting(&calls[0]), counting(&calls[1]), counting(&calls[2])});
        // Lets the entrances finish, so that the buttons have their final place and scale when
        // they are tapped.
        harness().advanceSeconds(1.0);
        engine::Node* buttons[] = {popup->firstButton(), popup->secondButton(),
                                   popup->thirdButton(), popup->closeButton()};
        tapNode(buttons[pressed]);
        for (int i = 0; i < 3; ++i) {
            // This has to be an ASSERT: the next check reads element 0, which does not exist if
            // the call-back was not called.
            ASSERT_EQ(calls[i].size(), i == pressed ? 1u : 0u) << i;
            if (i == pressed) {
                // The sender is the popup, not the pressed button. The popup has left the tree by
                // now, so its pointer is only compared, not followed.
                EXPECT_EQ(calls[i][0], popup);
            }
        }
        EXPECT_EQ(screenOfType("Layer_Popup"), nullptr);
    }
}

TEST_F(PopupTest, SwallowsEveryTouchWhileOpen) {
    int beneath = 0;
    auto* button = engine::ImageButton::create("btn_back.png");
    button->onClick([&](engine::Node*) { ++beneath; });
    button->setPosition(100, 1200);
    // Z-order 1 puts the button under the popup, which open() adds at 7.
    root()->addChild(button, 1);

    Layer_Popup* popup = open(false, "本文", {}, {});
    harness().advanceSeconds(1.0);
    harness().tap({100, 1200});                  // on the button beneath
    harness().tap({375, 667});                   // on the panel
    harness().drag({100, 1200}, {300, 600}, 0.2);  // outside the panel
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(screenOfType("Layer_Popup"), popup);  // taps outside do not close it

    tapNode(popup->closeButton());
    // The counter-check: the same point now reaches the button, so the zero above came from the
    // popup and not from a tap that missed.
    harness().tap({100, 1200});
    EXPECT_EQ(beneath, 1);
}

}  // namespace
}  // namespace screens_test
